/*
 * Replaces a file by filling a uniquely named temporary beside it and renaming that over the
 * target, so the old contents stay in place until the new ones are written and flushed. Creating,
 * writing, flushing, closing and renaming run in that order, and a failure after creation goes
 * through one cleanup path. The process id in the temporary's name later lets the stale-file sweep
 * tell a dead writer's leftovers from a file still being written.
 */
#include "host/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Host {

namespace {

std::string Quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

// Reads errno, so it must run before another call can overwrite it.
std::string LastError() {
    return std::strerror(errno);
}

// "<file>.tmp-": then the writer's pid, a counter and a random number, joined by '-'.
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

// Creates a fresh file next to `path` (never an existing one or a link); -1 with errno set on failure.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temp) {
    // The counter keeps threads of this process apart; the random part helps when a reused process
    // id meets leftover names.
    static std::atomic<unsigned> counter{0};
    static thread_local std::minstd_rand random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = path.parent_path() / TemporaryPrefix(path);
        temp += std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(random());
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name collision is worth another try; other errors return at once with errno
        // intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string& error,
                         const std::function<bool(const std::filesystem::path&)>& beforeCommit) {
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + Quoted(folder) + ": " + ec.message();
        return false;
    }
    std::filesystem::path temp;
    int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        error = "cannot create a temporary file in " + Quoted(folder) + ": " + LastError();
        return false;
    }
    // Callers build the message, errno text included, before this runs, so close and unlink cannot
    // spoil it.
    auto fail = [&](const std::string& what) {
        if (fd >= 0) close(fd);
        unlink(temp.c_str());
        error = what;
        return false;
    };
    if (!WriteAll(fd, data)) return fail("cannot write " + Quoted(temp) + ": " + LastError());
    if (beforeCommit && !beforeCommit(temp)) return fail("write of " + Quoted(temp) + " interrupted");
    if (fsync(fd) != 0) return fail("cannot flush " + Quoted(temp) + ": " + LastError());
    int closed = close(fd);
    // Cleared before the check so that fail does not close the descriptor a second time.
    fd = -1;
    if (closed != 0) return fail("cannot close " + Quoted(temp) + ": " + LastError());
    if (rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot rename " + Quoted(temp) + " to " + Quoted(path) + ": " + LastError());
    // The rename is only durable once the folder itself is flushed.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = TemporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const char* digits = name.c_str() + prefix.size();
        char* rest = nullptr;
        long pid = std::strtol(digits, &rest, 10);
        // For "a.json", the name "a.json.tmp-123-0-55" gives 123. This process's own files are
        // skipped because another thread may be writing one.
        if (rest == digits || *rest != '-' || pid <= 0 || pid == getpid()) continue;
        // Signal 0 delivers nothing and only tests existence; EPERM means the process exists but
        // may not be signalled.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue; // its writer still runs
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

} // namespace Host
