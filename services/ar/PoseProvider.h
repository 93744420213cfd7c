#pragma once
// Where the device is: the pose the tracked-pose driver gives the AR camera each frame.
//
// ScriptedPose plays timed key poses (a file: "<seconds> <x> <y> <z> <pitch> <yaw> <roll>" per line,
// '#' comments), interpolating between them; MouseKeyboardPose turns the camera while the right
// mouse button drags and moves it with W/A/S/D; StaticPose stays put.

#include "host/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Services::Ar {

struct Pose {
    Host::Vector3 position{0, 0, 0};
    Host::Quaternion rotation{1, 0, 0, 0};
};

class PoseProvider {
public:
    virtual ~PoseProvider() = default;
    // The pose for this frame; `current` is the camera's pose before it.
    virtual Pose GetPose(const Pose& current) = 0;
};

class StaticPose : public PoseProvider {
public:
    explicit StaticPose(Pose pose) : m_pose(pose) {}
    Pose GetPose(const Pose&) override { return m_pose; }

private:
    Pose m_pose;
};

class ScriptedPose : public PoseProvider {
public:
    struct Key {
        float seconds = 0;
        Host::Vector3 position{0, 0, 0};
        Host::Vector3 eulerDegrees{0, 0, 0}; // pitch (x), yaw (y), roll (z)
    };
    explicit ScriptedPose(std::vector<Key> keys) : m_keys(std::move(keys)) {}
    // Parses a pose script; a bad line is logged with its number and rejects the script.
    static std::optional<ScriptedPose> Parse(const std::string& text, const std::string& name);
    // Pose at real time since the script started; holds the last key after the end.
    Pose GetPose(const Pose& current) override;
    Pose At(float seconds) const;

private:
    std::vector<Key> m_keys;
    std::optional<float> m_start;
};

class MouseKeyboardPose : public PoseProvider {
public:
    float lookDegreesPerPixel = 0.25f;
    float metresPerSecond = 1.0f;
    Pose GetPose(const Pose& current) override;

private:
    float m_yaw = 0, m_pitch = 0;
    bool m_initialised = false;
    Host::Vector2 m_lastMouse{0, 0};
};

} // namespace Services::Ar
