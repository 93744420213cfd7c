/*
 * Samples a transform's world position frame by frame and turns the samples into CSV text on disk.
 * Update either samples or, with trigger Motion, waits for the first real movement; the
 * transform's hasChanged flag gates both branches and is cleared once a change has been dealt
 * with. ExportCSV checks the name, formats the whole history and passes it to an atomic write.
 */
#include "framework/utilities/PathRecorder.h"

#include "framework/log/LogManager.h"
#include "host/Application.h"
#include "host/AtomicFile.h"
#include "host/Format.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Halcyra {

namespace {

constexpr const char* kExportError = "[PathRecorder] Error writing CSV file.";

// The export name as it goes after the data folder, or false when it could leave that folder.
bool ExportName(const std::string& filename, std::string& name) {
    name = filename;
    // The slash goes in first because the length test below counts it: "ab" becomes "/ab" and
    // stays so, "abc" becomes "/abc" and then "/abc.txt".
    if (!name.empty() && name.front() != '/') name.insert(name.begin(), '/');
    if (name.size() > 3 && !name.ends_with(".txt")) name += ".txt";
    if (name.find('\0') != std::string::npos) return false;
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    if (name.find("..") != std::string::npos) return false;
    return name.size() <= 1 || name.find('/', 1) == std::string::npos;
}

} // namespace

void PathRecorder::Awake() {
    m_history.clear();
    m_origin = transform()->position();
    // Motion is left to Update and Manual to Record().
    if (trigger == Trigger::Immediate) m_recording = true;
}

void PathRecorder::Update() {
    Host::Transform* t = transform();
    if (m_recording) {
        if (!t->hasChanged) return;
        // Cleared even when the move is too small to sample. Nothing is lost, since distance is
        // measured from the last sample: at threshold 0.25, three steps of 0.1 along a line give
        // one sample at 0.3.
        t->hasChanged = false;
        Host::Vector3 current = t->position();
        if (glm::distance(m_position, current) > threshold) {
            m_position = current;
            m_history.push_back({current, Host::Time::time});
        }
    } else if (trigger == Trigger::Motion && t->hasChanged) {
        Host::Vector3 current = t->position();
        Host::Vector3 moved = current - m_origin;
        // 1e-10 is the square of 0.00001 units. The flag stays set here and m_origin is unchanged,
        // so a slow drift is measured again next frame until it adds up.
        if (glm::dot(moved, moved) < 1e-10f) return;
        t->hasChanged = false;
        m_origin = m_position = current;
        m_recording = true;
    }
}

std::string PathRecorder::FormatCSV(const std::vector<Node>& history) {
    // Built once; the first field becomes "{0:D2}" and the fourth "{3:+0.0;-0.0}".
    static const std::string line = std::string("{0:") + TIMESTAMP_FORMAT + "}:{1:" + TIMESTAMP_FORMAT +
                                    "}:{2:" + TIMESTAMP_FORMAT + "},{3:" + POSITION_FORMAT +
                                    "},{4:" + POSITION_FORMAT + "},{5:" + POSITION_FORMAT + "}\r\n";
    std::string out = "Timestamp,X,Y,Z\r\n";
    for (const Node& node : history) {
        // Host::Format is invariant: the decimal separator is "." whatever the locale, so a coordinate
        // never splits into two columns.
        float whole = std::trunc(node.timestamp);
        auto seconds = static_cast<long long>(whole);
        auto hundredths = static_cast<long long>((node.timestamp - whole) * 100.0f);
        // 75.5 seconds gives 75 / 60 = 1, 75 % 60 = 15 and 0.5 * 100 = 50, so "01:15:50".
        // Hundredths are cut, not rounded. Only the minutes are capped: 6010 seconds reads
        // "99:10:00".
        out += Host::Format(line, {std::min<long long>(seconds / 60, 99), seconds % 60, hundredths,
                                   node.position.x, node.position.y, node.position.z});
    }
    return out;
}

bool PathRecorder::ExportCSV(const std::string& filename) {
    std::string name;
    if (!ExportName(filename, name)) {
        HLOG_ERROR(kExportError);
        HLOG_DEBUG("[PathRecorder] Refused the export name '{0}': it would leave the data folder.", filename);
        return false;
    }
    std::string error;
    // Formatting and writing both run inside the try, so a standard exception from either ends as
    // a logged false.
    try {
        if (Host::WriteFileAtomically(Host::Application::persistentDataPath() + name, FormatCSV(m_history),
                                      error))
            return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    HLOG_ERROR(kExportError);
    HLOG_DEBUG("[PathRecorder] {0}", error);
    return false;
}

} // namespace Halcyra

HOST_REFLECT(Halcyra::PathRecorder, "Halcyra.PathRecorder", Host::Component) {
    c.Field("trigger", &Halcyra::PathRecorder::trigger);
    c.Field("threshold", &Halcyra::PathRecorder::threshold);
    c.Method("Record", &Halcyra::PathRecorder::Record);
    c.Method("Stop", &Halcyra::PathRecorder::Stop);
    c.Method("ExportCSV", &Halcyra::PathRecorder::ExportCSV);
}
