/*
 * Supplies device poses from a timed script or from mouse and keyboard. Parse turns text into keys
 * in time order, At relies on that order to find and blend the two keys around a time, and GetPose
 * feeds it the time since its own first call. The mouse and keyboard provider keeps its own yaw
 * and pitch between calls but moves on from the position it is given.
 */
#include "services/ar/PoseProvider.h"

#include "host/Log.h"
#include "host/Time.h"
#include "host/input/Input.h"

#include <algorithm>
#include <sstream>

namespace Services::Ar {

std::optional<ScriptedPose> ScriptedPose::Parse(const std::string& text, const std::string& name) {
    std::vector<Key> keys;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream in(line);
        Key k;
        std::string extra;
        bool ok = static_cast<bool>(in >> k.seconds >> k.position.x >> k.position.y >> k.position.z >>
                                    k.eulerDegrees.x >> k.eulerDegrees.y >> k.eulerDegrees.z);
        // Anything after the seventh number, other than a comment, makes the line bad.
        if (ok && (in >> extra)) ok = false;
        // Equal times are allowed and make a jump: with keys at 0, 2, 2 and 4, time 2 gives the
        // second of the pair.
        if (ok && !keys.empty() && k.seconds < keys.back().seconds) ok = false;
        if (!ok) {
            Host::Log::Error(name + ":" + std::to_string(number) +
                             ": expected '<seconds> <x> <y> <z> <pitch> <yaw> <roll>' with rising times");
            return std::nullopt;
        }
        keys.push_back(k);
    }
    return ScriptedPose(std::move(keys));
}

Pose ScriptedPose::At(float seconds) const {
    if (m_keys.empty()) return {};
    auto toPose = [](const Key& k) { return Pose{k.position, Host::Math::Euler(k.eulerDegrees)}; };
    if (seconds <= m_keys.front().seconds) return toPose(m_keys.front());
    if (seconds >= m_keys.back().seconds) return toPose(m_keys.back());
    // The two returns above leave a time strictly inside the script, so next is neither the first
    // key nor the end, and next - 1 is valid. With keys at 0, 2 and 6, time 3 picks 2 and 6 and
    // gives t = 0.25.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), seconds,
                                 [](float s, const Key& k) { return s < k.seconds; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float t = b.seconds > a.seconds ? (seconds - a.seconds) / (b.seconds - a.seconds) : 1;
    Pose pa = toPose(a), pb = toPose(b);
    return {glm::mix(pa.position, pb.position, t), glm::slerp(pa.rotation, pb.rotation, t)};
}

Pose ScriptedPose::GetPose(const Pose&) {
    float now = Host::Time::realtimeSinceStartup();
    // The script's clock starts at the first pose request, not when the script is parsed.
    if (!m_start) m_start = now;
    return At(now - *m_start);
}

Pose MouseKeyboardPose::GetPose(const Pose& current) {
    if (!m_initialised) {
        // Read on the first call only; later turns of the camera made elsewhere are overwritten.
        // An angle of 350 is taken as -10, which gives a pitch of 10.
        Host::Vector3 e = Host::Math::EulerAngles(current.rotation);
        // The pose is built from (-pitch, yaw): a camera tilted down (positive x) has a negative pitch.
        m_pitch = -(e.x > 180 ? e.x - 360 : e.x);
        m_yaw = e.y;
        m_initialised = true;
    }
    Host::Vector2 mouse = Host::Input::mousePosition();
    // The frame of the press only records the mouse position, so turning starts with the movement
    // after it.
    if (Host::Input::GetMouseButton(1) && !Host::Input::GetMouseButtonDown(1)) {
        Host::Vector2 delta = mouse - m_lastMouse;
        m_yaw += delta.x * lookDegreesPerPixel;
        m_pitch = std::clamp(m_pitch + delta.y * lookDegreesPerPixel, -85.0f, 85.0f); // y grows upwards
    }
    m_lastMouse = mouse;
    Pose pose = current;
    pose.rotation = Host::Math::Euler({-m_pitch, m_yaw, 0});
    Host::Vector3 move{0, 0, 0};
    if (Host::Input::GetKey(Host::KeyCode::W)) move.z += 1;
    if (Host::Input::GetKey(Host::KeyCode::S)) move.z -= 1;
    if (Host::Input::GetKey(Host::KeyCode::D)) move.x += 1;
    if (Host::Input::GetKey(Host::KeyCode::A)) move.x -= 1;
    if (glm::length(move) > 0) {
        Host::Vector3 forward = pose.rotation * Host::Math::Forward;
        // Flattened to the floor plane, so looking up or down neither lifts the camera nor slows
        // it.
        forward.y = 0;
        forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Host::Math::Forward;
        Host::Vector3 right = glm::normalize(glm::cross(Host::Math::Up, forward));
        pose.position +=
            (forward * move.z + right * move.x) * metresPerSecond * Host::Time::unscaledDeltaTime;
    }
    return pose;
}

} // namespace Services::Ar
