#pragma once
// What the analysis steps keep from run to run and from file to file: each family's series and
// buffers, the back test's series, the positions a system carries between files. The analysis
// object owns one workspace; each of its parts is made, all zero, on its first use and lives as long
// as the object, so two analysis objects never share a part. Parts are made in the heap that the
// program asked at its start to be backed by large pages (platform/large_pages.h).
//
// A step names its part by its own type (usually a struct in the step's own file):
//     struct MacdSeries { ... };
//     MacdSeries& series(QuintaroAnalysis& mf) { return mf.workspace().part<MacdSeries>(); }
#include <cstddef>
#include <memory>
#include <vector>

class AnalysisWorkspace {
public:
    AnalysisWorkspace() = default;
    AnalysisWorkspace(const AnalysisWorkspace&) = delete;
    AnalysisWorkspace& operator=(const AnalysisWorkspace&) = delete;

    // The part of type T, value-initialised on its first use.
    template <class T> T& part() {
        const size_t slot = slotOf<T>();
        if (slot >= parts_.size()) parts_.resize(slot + 1);
        std::unique_ptr<Part>& p = parts_[slot];
        if (!p) p = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>&>(*p).value;
    }

    // How many parts have been made.
    size_t partCount() const;

private:
    struct Part {
        virtual ~Part() = default;
    };
    template <class T> struct Holder final : Part { T value{}; };

    // A number of its own for every part type, the same in every workspace.
    static size_t newSlot();
    template <class T> static size_t slotOf() {
        static const size_t slot = newSlot();
        return slot;
    }

    std::vector<std::unique_ptr<Part>> parts_;
};
