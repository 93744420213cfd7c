/*
 * Advances a clock for one playing clip and has the clip pose the component's object tree. Play
 * sets the clip and rewinds, Update moves the time on and samples, and a null m_playing means that
 * nothing plays.
 */
#include "host/animation/AnimationPlayer.h"

#include "host/SceneObject.h"
#include "host/Time.h"

namespace Host {

void AnimationPlayer::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    m_clips[name] = std::move(c);
}

std::shared_ptr<AnimationClip> AnimationPlayer::GetClip(const std::string& name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

bool AnimationPlayer::Play() {
    if (!clip) return false;
    m_playing = clip;
    m_time = 0;
    // Poses at time 0 right away, so the first pose does not wait for Update.
    Sample();
    return true;
}

bool AnimationPlayer::Play(const std::string& name) {
    auto c = GetClip(name);
    if (!c) return false;
    m_playing = std::move(c);
    m_time = 0;
    Sample();
    return true;
}

void AnimationPlayer::Stop() {
    m_playing = nullptr;
}

void AnimationPlayer::Sample() {
    if (m_playing) m_playing->SampleAnimation(*sceneObject(), m_time);
}

void AnimationPlayer::Start() {
    // A clip already started by an earlier Play call is not restarted.
    if (playAutomatically && !m_playing) Play();
}

void AnimationPlayer::Update() {
    if (!m_playing) return;
    m_time += Time::deltaTime * speed;
    if (m_playing->wrapMode == WrapMode::Once && m_time >= m_playing->length()) {
        // Clamped so that the final pose is exactly the last key, even if the frame overshot.
        // Sample needs m_playing, so it must run before the pointer is cleared.
        m_time = m_playing->length();
        Sample();
        m_playing = nullptr;
        return;
    }
    Sample();
}

} // namespace Host
