/*
 * Collects frame times and occasional memory samples during a run and turns them into text at the
 * end. Add only appends, while Text does the sorting and statistics through Summarise, so that
 * cost stays out of the recorded run. Frame numbers are printed counting from 1, although the
 * vectors count from 0.
 */
#include "FrameReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>

namespace AtomRoom {

FrameSummary Summarise(const std::vector<double>& frameMs) {
    FrameSummary s;
    s.frames = frameMs.size();
    if (frameMs.empty()) return s;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // Picks an actual sample without interpolating. With 200 frames, q = 0.95 gives index 190,
        // the 191st smallest; with 4 frames the median is the third. The min keeps the index
        // inside the vector.
        return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))];
    };
    s.meanMs = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / double(frameMs.size());
    s.medianMs = at(0.5);
    s.p95Ms = at(0.95);
    s.p99Ms = at(0.99);
    // Searches the unsorted times, because the position gives the frame number. On a tie the
    // earliest frame wins.
    auto worst = std::max_element(frameMs.begin(), frameMs.end());
    s.worstMs = *worst;
    s.worstFrame = std::size_t(worst - frameMs.begin()) + 1;
    s.overThreeMedians = std::size_t(
        std::count_if(frameMs.begin(), frameMs.end(), [&](double ms) { return ms > 3 * s.medianMs; }));
    return s;
}

ResidentMemory ReadResidentMemory() {
    ResidentMemory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    // If the file cannot be opened the loop does not run and both values stay 0.
    while (std::getline(status, line)) {
        std::size_t kb = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %zu kB", &kb) == 1) m.now = kb * 1024;
        if (std::sscanf(line.c_str(), "VmHWM: %zu kB", &kb) == 1) m.peak = kb * 1024;
    }
    return m;
}

void FrameReport::Add(double ms) {
    m_ms.push_back(ms);
    // Tested after the push, so the first sample falls on frame 100 rather than on the first
    // frame.
    if (m_ms.size() % sampleEvery == 0) m_resident.push_back(ReadResidentMemory().now);
}

std::string FrameReport::Text() const {
    if (m_ms.empty()) return {};
    FrameSummary s = Summarise(m_ms);
    char line[512];
    std::snprintf(
        line, sizeof line,
        "frames %zu  mean %.3f ms  median %.3f ms  p95 %.3f ms  p99 %.3f ms  max %.3f ms (frame %zu)  "
        "over 3x median: %zu\n",
        s.frames, s.meanMs, s.medianMs, s.p95Ms, s.p99Ms, s.worstMs, s.worstFrame, s.overThreeMedians);
    std::string text = line;
    // Where the slowest frames fell tells a start-up cost from a stall that comes back.
    std::vector<std::size_t> order(m_ms.size());
    // Indices are sorted instead of times, so each time keeps its frame number. Only the first
    // five at most need ordering, hence the partial sort.
    std::iota(order.begin(), order.end(), std::size_t(0));
    const std::size_t shown = std::min<std::size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + shown, order.end(),
                      [&](std::size_t a, std::size_t b) { return m_ms[a] > m_ms[b]; });
    text += "slowest frames:";
    for (std::size_t i = 0; i < shown; ++i) {
        std::snprintf(line, sizeof line, " %zu (%.1f ms)", order[i] + 1, m_ms[order[i]]);
        text += line;
    }
    text += "\n";
    const double mb = 1024.0 * 1024.0;
    ResidentMemory now = ReadResidentMemory();
    std::snprintf(line, sizeof line, "resident memory: peak %.1f MB, now %.1f MB", double(now.peak) / mb,
                  double(now.now) / mb);
    text += line;
    // After the start has settled: the least and the most sampled since, which a leak pulls apart.
    if (m_resident.size() >= 2) {
        // Leaves out the sample from frame 100, so the range starts at frame 200 and needs two
        // samples. A run of 250 frames has just one left, and its low and high are equal.
        auto [low, high] = std::minmax_element(m_resident.begin() + 1, m_resident.end());
        std::snprintf(line, sizeof line, ", from frame %zu: %.1f to %.1f MB", 2 * sampleEvery,
                      double(*low) / mb, double(*high) / mb);
        text += line;
    }
    return text + "\n";
}

} // namespace AtomRoom
