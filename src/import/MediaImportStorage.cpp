/*
 * Copies chosen media into an import folder as one all-or-nothing step and recognises such copies
 * later. stage() runs stageNow() on a worker thread; that gets the file set from sourceFiles() and
 * either references the original or hands over to Copy. Copy fills a hidden staging folder, adds a
 * marker with each file's size and renames the folder to its final name last. isManagedCopy()
 * compares a folder with its marker. The free-space reader is shared between threads under its own
 * lock.
 */
#include "MediaImportStorage.h"

#include "import/FileSystemFailure.h"
#include "import/MediaImportError.h"
#include "import/MediaImportProgress.h"

#include "base/AtomicFile.h"
#include "base/Cancellation.h"
#include "base/PathText.h"
#include "base/ScopeExit.h"
#include "base/StoredJson.h"
#include "base/UserDefaults.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTextBoundaryFinder>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <optional>

namespace {

// A directory descriptor, closed when it goes.
class DirectoryHandle {
public:
    // O_DIRECTORY makes the open fail for anything but a directory; fd() is then negative and the
    // caller has to test it.
    explicit DirectoryHandle(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~DirectoryHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The whole content of a regular file in the folder; nothing for a symbolic link or a failed read.
std::optional<QByteArray> readEntry(int directory, const QString& name)
{
    // The name is looked up in the directory already open, so a folder swapped in at the same path
    // meanwhile is not consulted.
    const int fd = ::openat(directory, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat status {};
    // fstat() examines the file that was opened, so the type checked is that of the bytes read.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // An empty file gives an empty array, which differs from nothing, the sign of a failure.
        bytes.emplace();
        char block[65536];
        while (true) {
            const ssize_t count = ::read(fd, block, sizeof block);
            if (count > 0) {
                bytes->append(block, count);
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                // A partly read file is thrown away whole; only an interrupted read is tried
                // again.
                bytes.reset();
                break;
            }
        }
    }
    ::close(fd);
    return bytes;
}

// The names of every entry of the folder but "." and "..", or nothing when it cannot be listed.
std::optional<QStringList> entryNames(int directory)
{
    // fdopendir takes over the descriptor it is given; list through a duplicate.
    const int listing = ::dup(directory);
    if (listing < 0)
        return std::nullopt;
    DIR* stream = ::fdopendir(listing);
    // On failure the duplicate has not been taken over, so it still has to be closed here.
    if (!stream) {
        ::close(listing);
        return std::nullopt;
    }
    QStringList names;
    // readdir() returns null both at the end and on an error, and only errno tells them apart, so
    // it is cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
        errno = 0;
    }
    // Saved now because closedir() may change errno.
    const bool failed = errno != 0;
    ::closedir(stream);
    if (failed)
        return std::nullopt;
    return names;
}

} // namespace

namespace MediaImportStorage {

// True only when the folder holds exactly the files its marker lists, as regular files of the
// recorded sizes. An extra, missing or resized file gives false, as does a marker that cannot be
// read or decoded. File contents are not compared.
bool isManagedCopy(const QUrl& folder)
{
    if (!folder.isLocalFile() || folder.toLocalFile().isEmpty())
        return false;
    // One handle serves every lookup below, so marker, listing and sizes all come from the same
    // directory.
    const DirectoryHandle directory(folder.toLocalFile());
    if (directory.fd() < 0)
        return false;

    const auto markerBytes = readEntry(directory.fd(), markerFileName);
    if (!markerBytes)
        return false;
    CopyMarker marker;
    try {
        marker = StoredJson::decode<CopyMarker>(*markerBytes);
    } catch (const std::exception&) {
        return false;
    }
    // Copy records at least one file. Without this test a folder holding nothing but an empty
    // marker would pass, as both name sets would be empty.
    if (marker.isEmpty())
        return false;

    const auto names = entryNames(directory.fd());
    if (!names)
        return false;
    QSet<QString> listed;
    for (const QString& name : *names) {
        // The marker has no entry for itself and would otherwise count as an extra file.
        if (name != markerFileName)
            listed.insert(name);
    }
    const QList<QString> recorded = marker.keys();
    if (listed != QSet<QString>(recorded.cbegin(), recorded.cend()))
        return false;

    for (auto entry = marker.cbegin(); entry != marker.cend(); ++entry) {
        struct stat status {};
        // Links are not followed, so a link standing in for a recorded file fails the regular-file
        // test even if its target has the right size.
        if (::fstatat(directory.fd(), QFile::encodeName(entry.key()).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (!S_ISREG(status.st_mode) || qint64(status.st_size) != entry.value())
            return false;
    }
    return true;
}

} // namespace MediaImportStorage

// ---- staging ----

namespace MediaImportStorage {

namespace {

// 1,048,576 bytes, a multiple of the 4096-byte alignment of m_buffer, as aligned_alloc() expects.
constexpr qint64 blockSize = 1 << 20;
constexpr std::chrono::milliseconds reportInterval(80);

// Guards freeSpaceReader, which may be replaced while a worker thread is staging.
std::mutex freeSpaceLock;
FreeSpaceReader freeSpaceReader;

std::optional<qint64> volumeFreeSpace(const QString& folder)
{
    const QStorageInfo volume(folder);
    // An invalid volume and a negative count both end up as "unknown", for which Copy::run() skips
    // the space check.
    const qint64 available = volume.isValid() ? volume.bytesAvailable() : -1;
    if (available < 0)
        return std::nullopt;
    return available;
}

std::optional<qint64> freeSpace(const QString& folder)
{
    // Held while the reader runs, so a reader must not call setFreeSpaceReader(): this mutex is
    // not recursive.
    std::lock_guard lock(freeSpaceLock);
    return freeSpaceReader ? freeSpaceReader(folder) : volumeFreeSpace(folder);
}

// Size and content modification time, read afresh from the disk.
struct SourceState {
    qint64 size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;

    bool operator==(const SourceState&) const = default;
};

// Taken once before the copy and once after it; two equal states mean that neither size nor
// modification time moved.
SourceState sourceState(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        throwFileSystemFailure(path, "read", errno);
    return {qint64(info.st_size), qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}

// A file descriptor, closed (errors ignored) when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// write() may take fewer bytes than offered: if 600,000 of 1,048,576 are taken, the next round
// offers the remaining 448,576.
void writeAll(int fd, const char* bytes, qint64 count, const QString& path)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(count));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwFileSystemFailure(path, "written", errno);
        }
        bytes += written;
        count -= written;
    }
}

// The first 40 user-perceived characters of a name.
QString leadingCharacters(const QString& text, int count)
{
    // Cuts at grapheme boundaries, so an emoji or accented letter is not split. For "ab" and a
    // count of 3 the boundaries are 1, 2 and then -1, and the text comes back whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < count; ++i) {
        if (graphemes.toNextBoundary() < 0)
            return text;
    }
    return text.left(graphemes.position());
}

// Everything after the file set and the destination are known: steps that stay on one thread.
class Copy {
public:
    // The progress callback is kept by reference and must outlive the Copy.
    Copy(QList<QUrl> files, QString selected, QString destination, const ProgressCallback& progress, std::stop_token stop)
        : m_files(std::move(files)), m_selected(std::move(selected)), m_destination(std::move(destination)),
          m_progress(progress), m_stop(std::move(stop))
    {
    }

    // The order matters: sizes and free space are checked before anything is written, the marker
    // follows the last file, and the rename comes at the very end.
    MediaImportReceipt run()
    {
        // states[i] belongs to m_files[i] and is what copyFile() later compares the source with.
        QList<SourceState> states;
        qint64 total = 0;
        for (const QUrl& file : m_files) {
            states.append(sourceState(file.toLocalFile()));
            total += states.last().size;
        }
        // Unknown free space does not stop the import, and space exactly equal to the total is
        // enough.
        if (const std::optional<qint64> free = freeSpace(m_destination); free && *free < total)
            throw MediaImportError(QStringLiteral(
                "There is not enough space in the selected import folder. Choose another drive or leave the files in place."));

        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QDir destination(m_destination);
        // Staging lies inside the destination itself, so the final rename does not have to cross
        // file systems, which it cannot do.
        const QString staging = destination.filePath(QStringLiteral(".vellumtide-import-") + uuid + QStringLiteral(".partial"));
        const QString copy = destination.filePath(leadingCharacters(PathText::stem(m_selected), 40) + QLatin1Char('-') + uuid);

        if (::mkdir(QFile::encodeName(staging).constData(), 0777) != 0)
            throwFileSystemFailure(staging, "created", errno);
        bool complete = false;
        // Set up only after mkdir() has succeeded, so it removes nothing but the folder made here.
        // Any exception up to the rename, a cancellation included, triggers it.
        const ScopeExit removeStaging([&] {
            if (complete)
                return;
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(staging).toStdString()), ignored);
        });

        m_total = total;
        CopyMarker marker;
        for (qsizetype i = 0; i < m_files.size(); ++i) {
            const QString source = m_files[i].toLocalFile();
            copyFile(source, QDir(staging).filePath(PathText::lastComponent(source)), states[i]);
            // Bare names serve as keys because all files lie side by side in the copy, which is
            // also how isManagedCopy() lists them.
            marker.insert(PathText::lastComponent(source), states[i].size);
        }

        // The last point at which a stop is honoured; after it the copy is completed.
        Cancellation::check(m_stop);
        AtomicFile::write(QDir(staging).filePath(markerFileName), StoredJson::encode(marker, -1));
        // The rename is atomic, so the final name does not appear with half its files, and
        // RENAME_NOREPLACE makes it fail if that name is already taken.
        if (::renameat2(AT_FDCWD, QFile::encodeName(staging).constData(), AT_FDCWD, QFile::encodeName(copy).constData(),
                        RENAME_NOREPLACE)
            != 0)
            throwFileSystemFailure(copy, "created", errno);
        complete = true;

        const QString name = PathText::lastComponent(m_selected);
        // Sent without the rate limit, so the closing label is not swallowed by a report made just
        // before.
        if (m_progress)
            m_progress(MediaImportProgress{name, total, total}.label());
        // Made after the rename, because the receipt reads the folder's identity at its final
        // path.
        return MediaImportReceipt(QUrl::fromLocalFile(QDir(copy).filePath(name)), QUrl::fromLocalFile(copy));
    }

private:
    // Copies one file and checks that its source held still. The state to compare with dates from
    // before the first file was copied, so a change made while an earlier segment was being copied
    // is noticed too.
    void copyFile(const QString& source, const QString& target, const SourceState& before)
    {
        Cancellation::check(m_stop);
        // O_EXCL refuses an existing target, so two sources of the same name cannot overwrite each
        // other.
        const Descriptor output(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (output.fd() < 0)
            throw MediaImportError(
                QStringLiteral("The selected import folder could not be written. Check its permissions and available space."));
        const Descriptor input(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
        if (input.fd() < 0)
            throwFileSystemFailure(source, "opened", errno);
        Cancellation::check(m_stop);

        ::posix_fadvise(input.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
        const QString name = PathText::lastComponent(source);
        qint64 copied = 0;
        while (true) {
            const ssize_t count = ::read(input.fd(), m_buffer.get(), size_t(blockSize));
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                throwFileSystemFailure(source, "read", errno);
            }
            if (count == 0)
                break;
            writeAll(output.fd(), m_buffer.get(), count, target);
            copied += count;
            m_copied += count;
            report(name);
            // Checked after each block of at most 1 MiB, so a stop does not have to wait for the
            // end of a large file.
            Cancellation::check(m_stop);
        }
        // Brings out write errors that the system has held back, while the copy can still be given
        // up.
        if (::fsync(output.fd()) != 0)
            throwFileSystemFailure(target, "written", errno);

        // The byte count catches a file that grew or shrank, for example 12 MB read where 10 MB
        // was expected; the second test catches a rewrite of equal length through its modification
        // time.
        if (copied != before.size || sourceState(source) != before)
            throw MediaImportError(
                name + QStringLiteral(" changed while copying. Wait for its transfer or recording to finish, then import again."));
    }

    void report(const QString& name)
    {
        if (!m_progress)
            return;
        const auto now = std::chrono::steady_clock::now();
        // The first report passes because no earlier time is set; later ones need 80 ms between
        // them, across file boundaries as well.
        if (m_lastReport && now - *m_lastReport < reportInterval)
            return;
        // Both counts cover the whole set, so the percentage runs on from one segment to the next
        // and only the name changes.
        m_progress(MediaImportProgress{name, m_copied, m_total}.label());
        m_lastReport = now;
    }

    // Memory from aligned_alloc() has to go back through free(); the default deleter would use
    // delete.
    struct FreeBuffer {
        void operator()(char* buffer) const { std::free(buffer); }
    };

    QList<QUrl> m_files;
    QString m_selected;
    QString m_destination;
    const ProgressCallback& m_progress;
    std::stop_token m_stop;
    std::unique_ptr<char, FreeBuffer> m_buffer{static_cast<char*>(std::aligned_alloc(4096, blockSize))};
    qint64 m_total = 0;
    qint64 m_copied = 0;
    std::optional<std::chrono::steady_clock::time_point> m_lastReport;
};

MediaImportReceipt stageNow(const QUrl& source, const MediaImportPreferences& preferences,
                            const ProgressCallback& progress, const std::stop_token& stop)
{
    Cancellation::check(stop);
    const QList<QUrl> files = sourceFiles(source);
    // sourceFiles() has confirmed that the file exists, so this path is not empty, and its last
    // component is the name of a file in the set.
    const QString selected = QFileInfo(QDir::cleanPath(source.toLocalFile())).canonicalFilePath();
    // Asked for only after the source has passed its checks, so a bad choice does not create the
    // default folder.
    const std::optional<QUrl> destination = preferences.destination();
    // Without an owned folder, discard() on this receipt has nothing to delete and the original
    // stays.
    if (!destination)
        return MediaImportReceipt(QUrl::fromLocalFile(selected), std::nullopt);
    return Copy(files, selected, destination->toLocalFile(), progress, stop).run();
}

// Carries the worker's result back: when the worker returns, exactly one of the two is set.
struct Outcome {
    std::optional<MediaImportReceipt> receipt;
    std::exception_ptr failure;
};

} // namespace

// An empty reader brings back the query of the real volume.
void setFreeSpaceReader(FreeSpaceReader reader)
{
    std::lock_guard lock(freeSpaceLock);
    freeSpaceReader = std::move(reader);
}

// Tasks and closures are made in statements of their own, never as temporaries of a co_await
// expression: g++ 12 destroys those twice.

QCoro::Task<MediaImportReceipt> stage(QUrl source, std::optional<MediaImportPreferences> preferences,
                                      ProgressCallback progress, std::stop_token stop)
{
    // Fixed before the worker starts, so a settings change during the copy does not affect it.
    const MediaImportPreferences chosen = preferences ? *preferences : MediaImportPreferences::load(UserDefaults::standard());
    // Everything is captured by value, because the worker may still be running after this
    // coroutine's frame is gone.
    const QFuture<Outcome> copying = QtConcurrent::run([source, chosen, progress, stop] {
        Outcome outcome;
        try {
            outcome.receipt.emplace(stageNow(source, chosen, progress, stop));
        } catch (...) {
            // Rethrown after the await, so the caller meets the original exception type on its own
            // side.
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await copying;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.receipt);
}

// Serves callers that need only the location. The receipt is dropped, but a copied folder stays,
// since a receipt removes it only through discard().
QCoro::Task<QUrl> prepare(QUrl source, std::optional<MediaImportPreferences> preferences, ProgressCallback progress,
                          std::stop_token stop)
{
    auto staging = stage(std::move(source), std::move(preferences), std::move(progress), std::move(stop));
    const MediaImportReceipt receipt = co_await std::move(staging);
    co_return receipt.url;
}

} // namespace MediaImportStorage
