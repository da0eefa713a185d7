// The deleting tools at scale: many files of one name moved to the desktop's trash (against as many
// files of different names), and the folder cleaner on a chain of folders far deeper than a path
// may be long, sub-folders included. Each run starts from a fresh tree and an empty trash; the
// cleaner's peak memory is the program's own (run one depth at a time to read it).
// For example: build/bench/deleting_tools_bench --benchmark_filter=CleanDeepTree/8000
#include "bench_support.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "deep_tree.h"
#include "platform/trash.h"
#include "tools/cleaner/pelmora_cleaner.h"
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The desktop's data folder (and so its trash) for one run: a fresh folder on the disk of the files,
// outside the program folder (where no trash may be).
class FreshTrash {
public:
    FreshTrash() {
        previous_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
    }
    ~FreshTrash() { qputenv("XDG_DATA_HOME", previous_); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// `files` files in one folder each (so one name may stand many times), moved to the trash one by one.
void moveFilesToTheTrash(benchmark::State& state, bool sameName) {
    const int files = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const FreshTrash trash;
        std::vector<int> folders;
        std::vector<QByteArray> names;
        for (int i = 0; i < files; ++i) {
            const QString folder = work.path() + "/" + QString::number(i);
            const QByteArray name = sameName ? QByteArray("ACME.csv") : "S" + QByteArray::number(i) + ".csv";
            QDir().mkpath(folder);
            QFile f(folder + "/" + QFile::decodeName(name));
            if (!f.open(QIODevice::WriteOnly)) std::abort();
            f.close();
            folders.push_back(
                ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            names.push_back(name);
        }
        state.ResumeTiming();
        for (int i = 0; i < files; ++i) {
            struct stat st {};
            ::fstatat(folders[static_cast<size_t>(i)], names[static_cast<size_t>(i)].constData(), &st,
                      AT_SYMLINK_NOFOLLOW);
            platform::TrashEntry entry;
            entry.folder = folders[static_cast<size_t>(i)];
            entry.name = names[static_cast<size_t>(i)];
            entry.device = static_cast<uint64_t>(st.st_dev);
            entry.inode = static_cast<uint64_t>(st.st_ino);
            entry.path = work.path() + "/" + QString::number(i) + "/" + QFile::decodeName(entry.name);
            if (platform::moveToTrashAt(entry) != platform::TrashResult::Moved) std::abort();
        }
        state.PauseTiming();
        for (int fd : folders)
            ::close(fd);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files);
}

void BM_TrashFilesOfOneName(benchmark::State& state) {
    moveFilesToTheTrash(state, true);
}
BENCHMARK(BM_TrashFilesOfOneName)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_TrashFilesOfDifferentNames(benchmark::State& state) {
    moveFilesToTheTrash(state, false);
}
BENCHMARK(BM_TrashFilesOfDifferentNames)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The peak resident memory of the program so far, in MiB.
double peakMemoryMiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// One cleaning run over a chain of `depth` folders, each holding one file, with its sub-folders.
void BM_CleanDeepTree(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const QString top = work.path() + "/T";
        QDir().mkpath(top);
        if (!deep_tree::makeChain(top, depth, "d", "f.csv", "f")) std::abort();
        int16_t subFolders = 1, autoStart = 0;
        cleanerConverterSwitches() = {&subFolders, &autoStart};
        PelmoraCleaner cleaner(centralCalculation(), launcherServices());
        // Removed for good: the trash's own cost is measured above.
        cleaner.removeFile = [](const platform::TrashEntry& e) {
            return ::unlinkat(e.folder, e.name.constData(), 0) == 0 ? platform::TrashResult::Moved
                                                                    : platform::TrashResult::Failed;
        };
        cleaner.folders.append(top + "/");
        cleaner.folders.setTick(0, true);
        cleaner.recursionConfirmedThisSession = true;
        state.ResumeTiming();
        // The scripted dialogs answer the question before deleting with Yes.
        cleaner.cmdExecuteFolderToCleanList_Click();
        state.PauseTiming();
        if (cleaner.itemsDeleted != depth || !deep_tree::removeTree(top)) std::abort();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_CleanDeepTree)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
