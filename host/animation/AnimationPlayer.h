#pragma once
// The animation player: a component that plays named clips on the objects below its own.
//
// Rules:
// - Clips are held by name; AddClip replaces a clip of the same name. `clip` is the default clip.
// - With playAutomatically (the default) the default clip starts when the player starts.
// - Each Update advances the playing clip by the scaled frame time and poses the objects; a clip
//   that does not loop stops at its end and stays posed there.
// - Sample() poses the objects at the current time now (tests, scrubbing).

#include "host/Component.h"
#include "host/animation/AnimationClip.h"

#include <map>
#include <memory>
#include <string>

namespace Host {

class AnimationPlayer : public Component {
public:
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    float speed = 1;

    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    int clipCount() const { return int(m_clips.size()); }

    // Plays the default clip, or the named one (false when there is no such clip), from its start.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return m_playing != nullptr; }
    const std::shared_ptr<AnimationClip>& playing() const { return m_playing; }

    // Time in the playing clip, in seconds since it started.
    float time() const { return m_time; }
    void setTime(float seconds) { m_time = seconds; }
    void Sample();

    void Start() override;
    void Update() override;

private:
    std::map<std::string, std::shared_ptr<AnimationClip>> m_clips;
    std::shared_ptr<AnimationClip> m_playing;
    float m_time = 0;
};

} // namespace Host
