#pragma once
// What --bench prints at the end of a run: the frame times' median and tail, the worst frame and where
// it fell, and the resident memory (its peak, and how it moved after the start).

#include <cstddef>
#include <string>
#include <vector>

namespace AtomRoom {

struct FrameSummary {
    std::size_t frames = 0;
    double meanMs = 0, medianMs = 0, p95Ms = 0, p99Ms = 0, worstMs = 0;
    std::size_t worstFrame = 0; // counted from 1
    std::size_t overThreeMedians = 0;
};

// Empty times give a summary of zero frames.
FrameSummary Summarise(const std::vector<double>& frameMs);

// The process's resident memory now and at its peak, in bytes; 0 where the system does not tell.
struct ResidentMemory {
    std::size_t now = 0, peak = 0;
};
ResidentMemory ReadResidentMemory();

class FrameReport {
public:
    // Records one frame's time; every `sampleEvery` frames also the resident memory.
    void Add(double ms);
    std::string Text() const;
    const std::vector<double>& frameMs() const { return m_ms; }

    static constexpr std::size_t sampleEvery = 100;

private:
    std::vector<double> m_ms;
    std::vector<std::size_t> m_resident; // at frames sampleEvery, 2 * sampleEvery, ...
};

} // namespace AtomRoom
