#pragma once
// Records the path of the scene object it sits on: whenever the object has moved farther than
// `threshold` from the last sample, a time-stamped world position is appended to `history`. Recording
// starts at once, at the object's first movement, or on request, and the history can be exported as a
// small comma-separated file into the application's persistent data folder.
//
// Each frame, while recording: when the transform reports a change, the flag is cleared and a sample is
// taken if the object stands more than `threshold` from `position` (the last sample; (0, 0, 0) before
// the first). While not recording with trigger Motion: a reported change that moved the object off
// `origin` (squared distance at least 1e-10) clears the flag, makes that place `origin` and `position`
// and starts recording; the first sample follows once the object is more than `threshold` from there.

#include "host/Component.h"
#include "host/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Halcyra {

class PathRecorder : public Host::Component {
public:
    enum class Trigger : int32_t { Immediate = 0, Motion = 1, Manual = 2 };

    struct Node {
        Host::Vector3 position{0, 0, 0}; // world space
        float timestamp = 0;             // seconds since start-up: the frame time of the sample
    };

    // Minutes, seconds and hundredths in the export: whole numbers of at least two digits.
    static constexpr const char* TIMESTAMP_FORMAT = "D2";
    // Coordinates in the export: one decimal, the sign always shown, the decimal separator always ".".
    static constexpr const char* POSITION_FORMAT = "+0.0;-0.0";

    Trigger trigger = Trigger::Motion;
    // Minimum distance in world units between two samples.
    float threshold = 0.25f;

    const std::vector<Node>& history() const { return m_history; }
    // Where the object stood when recording was armed.
    const Host::Vector3& origin() const { return m_origin; }
    // Position of the last sample.
    const Host::Vector3& position() const { return m_position; }
    bool recording() const { return m_recording; }

    void Record() { m_recording = true; }
    // Samples taken so far stay in the history.
    void Stop() { m_recording = false; }

    // Writes the history to <persistent data folder>/<filename>: a "/" is put in front of a name without
    // one, and ".txt" is appended to a name (with its slash) longer than 3 characters that does not end
    // in it. Lines, each ended by "\r\n": "Timestamp,X,Y,Z", then per sample
    // "<minutes, at most 99>:<seconds>:<hundredths>,<x>,<y>,<z>" ("01:15:50,+1.5,+0.0,-2.0").
    // The file is replaced atomically: a failed or interrupted export leaves the old one whole. A name
    // that would leave the data folder ("..", a "/" after the leading one, a NUL) is refused. Every
    // failure, the empty name (the folder itself) included, logs "[PathRecorder] Error writing CSV file."
    // and writes nothing. Returns whether the file was written.
    bool ExportCSV(const std::string& filename);

    // The export's text for `history` (the file's whole content).
    static std::string FormatCSV(const std::vector<Node>& history);

    void Awake() override;
    void Update() override;

private:
    std::vector<Node> m_history;
    Host::Vector3 m_origin{0, 0, 0};
    Host::Vector3 m_position{0, 0, 0};
    bool m_recording = false;
};

} // namespace Halcyra
