/*
 * Wraps POSIX and std::filesystem calls for the program's files. It keeps a data folder root that
 * relative paths are joined to, reads only regular files under a size cap, and saves by writing a
 * locked temporary beside the target and renaming it over. ofWriteFileReplacing is ofStagedFile
 * used in one go: the constructor creates, fchmods, writes and fsyncs the temporary; replace or
 * placeAsNew renames it and flushes the folder; the destructor deletes it unless it was placed.
 * ofForEachAbandonedReplacement finds temporaries a crash left behind by their name pattern and by
 * their lock no longer being held. Failures come back as false with errno set, or as a log line.
 */
#include "kit/ofFileUtils.h"

#include "kit/ofLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <new>
#include <random>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string defaultDataRoot()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return "data";
    }
    return (executable.parent_path() / "data").string();
}

struct DataRoot
{
    // The mutex guards path, which ofSetDataPathRoot may change while other threads are resolving
    // paths.
    std::mutex mutex;
    std::string path = defaultDataRoot();
};

DataRoot& dataRoot()
{
    // A function-local static is built on first use, so the root is set up before any caller reads
    // it.
    static DataRoot root;
    return root;
}

std::string resolve(const std::string& path, bool relativeToData)
{
    return relativeToData ? ofToDataPath(path) : path;
}

bool writeWhole(int descriptor, const std::string& bytes)
{
    // write may take only part of the bytes, so this loops until all are out. An interrupted call
    // is retried; an error or a zero-byte write gives false.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// ofWriteFileReplacing's temporary files: "<name>~<random hex>.replacing", never hidden, so
// a user sees what a crash left. A save takes seconds; a file untouched for an hour that no
// writer holds is one a crash cut off.
const std::string kReplacementSuffix = ".replacing";
constexpr std::size_t kReplacementRandomDigits = 16;
// Tag length: "~", 16 hex digits and the 10 characters of ".replacing", which is 27 bytes.
const std::size_t kReplacementTagBytes = 1 + kReplacementRandomDigits + kReplacementSuffix.size();
constexpr std::chrono::hours kReplacementLifetime{1};
// Tries at a fresh random name when one is taken.
constexpr int kMaxTemporaryTries = 16;

// A new file of the writer's own in the folder, named after the target (cut so the name fits).
int createTemporary(const std::string& folder, const std::string& name, std::string& temporary)
{
    static const char* const hex = "0123456789abcdef";
    std::random_device random;
    // The name is cut to NAME_MAX minus the 27-byte tag, so that name plus tag still fits one file
    // name; with NAME_MAX 255 at most 228 characters are kept.
    const std::string kept =
        name.substr(0, std::min(name.size(), std::size_t(NAME_MAX) - kReplacementTagBytes));
    for (int attempt = 0; attempt < kMaxTemporaryTries; ++attempt) {
        std::string tag = "~";
        for (std::size_t i = 0; i < kReplacementRandomDigits; ++i) {
            // Each draw yields one of the 16 lowercase hex digits, the same set
            // ofIsReplacementTemporary accepts.
            tag += hex[random() & 15];
        }
        temporary = folder + "/" + kept + tag + kReplacementSuffix;
        // O_EXCL makes the call fail rather than reuse an existing file, and O_NOFOLLOW refuses a
        // symbolic link planted at the name.
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name clash leads to another try. Any other error, and a clash on all 16 tries,
        // return -1 with errno from the last open.
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// Flushes the folder's entries, so a rename in it is on disk. File systems that cannot flush
// a folder say EINVAL; there the rename is as safe as they make it. A folder that cannot be
// opened (one that can be written but not read) cannot be flushed either, yet the rename has
// landed: that is logged, not failed.
bool syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        ofLogWarning("ofFileUtils") << "cannot open " << folder << " to flush it: " << std::strerror(errno);
        return true;
    }
    // errno is kept across close so that a failed fsync reports its own error, not close's.
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return synced;
}

std::string folderOf(const std::string& path)
{
    // A bare name such as "notes.txt" lives in ".", "a/b.txt" in "a".
    const fs::path file(path);
    return file.has_parent_path() ? file.parent_path().string() : ".";
}

} // namespace

void ofSetDataPathRoot(const std::string& root)
{
    std::string trimmed = root;
    // Trailing slashes are trimmed but a lone "/" is kept: "data//" becomes "data". An empty root
    // makes ofToDataPath return paths unchanged.
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    DataRoot& data = dataRoot();
    const std::lock_guard<std::mutex> guard(data.mutex);
    data.path = trimmed;
}

std::string ofGetDataPathRoot()
{
    DataRoot& data = dataRoot();
    const std::lock_guard<std::mutex> guard(data.mutex);
    return data.path;
}

std::string ofToDataPath(const std::string& path, bool makeAbsolute)
{
    // Absolute paths bypass the root. With an empty path the root itself is returned. If
    // fs::absolute fails, the joined path stays relative.
    if (fs::path(path).is_absolute()) {
        return path;
    }
    const std::string root = ofGetDataPathRoot();
    std::string joined = root.empty() ? path : path.empty() ? root : (fs::path(root) / path).string();
    if (makeAbsolute && !fs::path(joined).is_absolute()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(joined, error);
        if (!error) {
            joined = absolute.string();
        }
    }
    return joined;
}

bool ofIsReplacementTemporary(const std::string& name)
{
    // The min keeps the subtraction from wrapping for names shorter than the tag. The > test also
    // refuses a tag with nothing before it, such as "~0123456789abcdef.replacing" alone.
    const std::size_t tag = name.size() - std::min(name.size(), kReplacementTagBytes);
    return name.size() > kReplacementTagBytes && name[tag] == '~' &&
           std::all_of(name.begin() + tag + 1, name.begin() + tag + 1 + kReplacementRandomDigits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) &&
           name.compare(name.size() - kReplacementSuffix.size(), kReplacementSuffix.size(),
                        kReplacementSuffix) == 0;
}

namespace {

const char* kindOf(mode_t mode)
{
    // Used only for the warning text; anything not matched here, a symbolic link's target
    // included, is reported as "no regular file".
    return S_ISDIR(mode)    ? "a folder"
           : S_ISFIFO(mode) ? "a named pipe"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "no regular file";
}

void closeKeepingErrno(int descriptor)
{
    // close may change errno; callers want the error that made them give up.
    const int error = errno;
    ::close(descriptor);
    errno = error;
}

// The descriptor of the regular file at path, opened without waiting, then made an ordinary
// blocking one; -1 with errno otherwise (ENOTSUP for anything but a regular file, logged).
int openRegular(const std::string& path, struct stat& status)
{
    // Checked by name first, so that nothing else is even opened: an open would let a writer
    // that waits at a pipe through, or wind a tape back.
    if (::stat(path.c_str(), &status) != 0) {
        // stat follows symbolic links, so a link to a regular file is read; errno is left as stat
        // set it.
        return -1;
    }
    int descriptor = -1;
    if (S_ISREG(status.st_mode)) {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // The name may have changed hands since: what was opened decides.
        if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
            if (descriptor >= 0) {
                closeKeepingErrno(descriptor);
            }
            return -1;
        }
    }
    // This catches both a name that was never a regular file and one whose opened file turned out
    // not to be.
    if (!S_ISREG(status.st_mode)) {
        ofLogWarning("ofRegularFile")
            << path << " is " << kindOf(status.st_mode) << ", not a regular file; passed over";
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        errno = ENOTSUP;
        return -1;
    }
    // Clears O_NONBLOCK so later reads wait for data as ordinary reads do.
    if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        closeKeepingErrno(descriptor);
        return -1;
    }
    return descriptor;
}

// How far a file read past its recorded size is read on at a time.
constexpr std::size_t kReadStep = std::size_t(1) << 16;

} // namespace

ofRegularFile::ofRegularFile(const std::string& path)
{
    // On failure, errno is stored in mError and the status is zeroed, so a failed file reports
    // size 0.
    mDescriptor = openRegular(path, mStatus);
    if (mDescriptor < 0) {
        mError = errno;
        mStatus = {};
    }
}

ofRegularFile::~ofRegularFile()
{
    if (mDescriptor >= 0) {
        closeKeepingErrno(mDescriptor);
    }
}

// The moved-from object gets -1, so only one of the two ever closes the descriptor.
ofRegularFile::ofRegularFile(ofRegularFile&& other) noexcept
    : mDescriptor(std::exchange(other.mDescriptor, -1)), mError(other.mError), mStatus(other.mStatus)
{}

ofRegularFile& ofRegularFile::operator=(ofRegularFile&& other) noexcept
{
    if (this != &other) {
        // The descriptor this object held is closed before the other's is taken over.
        if (mDescriptor >= 0) {
            ::close(mDescriptor);
        }
        mDescriptor = std::exchange(other.mDescriptor, -1);
        mError = other.mError;
        mStatus = other.mStatus;
    }
    return *this;
}

long ofRegularFile::readUpTo(char* data, std::size_t size)
{
    // A closed or failed file reports EBADF rather than reading from -1.
    if (mDescriptor < 0) {
        errno = EBADF;
        return -1;
    }
    std::size_t done = 0;
    // Loops over short reads and interruptions. The result is below size only at the end of the
    // file; on an error the bytes already read are not counted and -1 is returned.
    while (done < size) {
        const ssize_t n = ::read(mDescriptor, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool ofRegularFile::readRest(std::string& bytes, std::size_t maxBytes)
{
    // Only the part after the current offset is expected: a size of 1000 read from offset 200
    // expects 800 and sizes the buffer for 801.
    const off_t offset = mDescriptor >= 0 ? ::lseek(mDescriptor, 0, SEEK_CUR) : 0;
    const std::uint64_t expected =
        offset >= 0 && mStatus.st_size > offset ? std::uint64_t(mStatus.st_size - offset) : 0;
    if (expected > maxBytes) {
        errno = EFBIG;
        return false;
    }
    // Bytes are appended after what the string already holds, and every failure cuts it back to
    // this length.
    const std::size_t start = bytes.size();
    try {
        // One byte beyond the size shows the end. A file that grew since its status was taken
        // (or one that tells no size, as in /proc) is read on in steps, still within maxBytes.
        bytes.resize(start + static_cast<std::size_t>(expected) + 1);
        std::size_t end = start;
        for (;;) {
            const long n = readUpTo(&bytes[end], bytes.size() - end);
            if (n < 0) {
                bytes.resize(start);
                return false;
            }
            end += static_cast<std::size_t>(n);
            if (end - start > maxBytes) {
                bytes.resize(start);
                errno = EFBIG;
                return false;
            }
            if (end < bytes.size()) {
                break;
            }
            // Room for one byte beyond the limit, to tell a file that exceeds it.
            bytes.resize(end + std::min(kReadStep - 1, maxBytes - (end - start)) + 1);
        }
        bytes.resize(end);
        return true;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
    } catch (const std::length_error&) {
        errno = ENOMEM;
    }
    bytes.resize(start);
    return false;
}

int ofRegularFile::release()
{
    // The caller now owns the descriptor; the destructor will no longer close it.
    return std::exchange(mDescriptor, -1);
}

bool ofReadFile(const std::string& path, std::string& bytes, struct stat* opened, std::size_t maxBytes)
{
    // bytes is emptied first, so on any failure it is left empty.
    bytes.clear();
    ofRegularFile file(path);
    if (!file.isOpen()) {
        errno = file.error();
        return false;
    }
    if (opened != nullptr) {
        *opened = file.status();
    }
    return file.readRest(bytes, maxBytes);
}

ofFileStamp ofFileStamp::of(const struct stat& status)
{
    // The modification time is folded into nanoseconds, so two saves within the same second still
    // give different stamps.
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

bool ofFileStamp::operator==(const ofFileStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

bool ofWriteFileReplacing(const std::string& path, const std::string& bytes)
{
    // An empty path is reported as ENOENT rather than being passed to stat.
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat old = {};
    const bool hadOld = ::stat(path.c_str(), &old) == 0;
    // A pipe, a folder or a device there is not ours to replace.
    if (hadOld && !S_ISREG(old.st_mode)) {
        errno = EEXIST;
        return false;
    }
    // An existing file's permission bits carry over to the replacement. For a new file, -1 skips
    // the fchmod, so the file keeps open's 0666 less the umask.
    ofStagedFile staged(path, bytes, hadOld ? int(old.st_mode & 0777) : -1);
    if (!staged.isWritten()) {
        errno = staged.error();
        return false;
    }
    return staged.replace(path);
}

ofStagedFile::ofStagedFile(const std::string& path, const std::string& bytes, int mode)
    : mFolder(folderOf(path))
{
    mDescriptor = createTemporary(mFolder, fs::path(path).filename().string(), mTemporary);
    if (mDescriptor < 0) {
        mError = errno;
        return;
    }
    // The lock tells ofForEachAbandonedReplacement that this file is still being written.
    ::flock(mDescriptor, LOCK_EX);
    // Permissions are set before any byte is written, and fsync puts the data on disk before a
    // rename can make it visible under the real name.
    mWritten = (mode < 0 || ::fchmod(mDescriptor, static_cast<mode_t>(mode)) == 0) &&
               writeWhole(mDescriptor, bytes) && ::fsync(mDescriptor) == 0;
    mError = mWritten ? 0 : errno;
}

ofStagedFile::~ofStagedFile()
{
    // The destructor's unlink and close must not change the errno a failing call just set.
    const int error = errno;
    if (mDescriptor >= 0) {
        if (!mPlaced) {
            ::unlink(mTemporary.c_str());
        }
        ::close(mDescriptor);
    }
    errno = error;
}

bool ofStagedFile::replace(const std::string& path)
{
    // Calling again after placement gives ENOENT, since the temporary name is gone; an unwritten
    // file reports the error that stopped it.
    if (!mWritten || mPlaced) {
        errno = mWritten ? ENOENT : mError;
        return false;
    }
    mPlaced = std::rename(mTemporary.c_str(), path.c_str()) == 0;
    // A failed folder flush returns false even though the rename has taken place and mPlaced is
    // set.
    return mPlaced && syncFolder(mFolder);
}

bool ofStagedFile::replaceIfUnchanged(const std::string& path, const ofFileStamp& expected)
{
    struct stat current = {};
    // A target that has vanished, or whose device, inode, size or modification time differ from
    // expected, gives ESTALE. If the file is unwritten or already placed, replace reports that
    // instead.
    if (mWritten && !mPlaced &&
        (::lstat(path.c_str(), &current) != 0 || ofFileStamp::of(current) != expected)) {
        errno = ESTALE;
        return false;
    }
    return replace(path);
}

ofFileStamp ofStagedFile::stamp() const
{
    struct stat status = {};
    // rename keeps the inode, size and modification time, so after placement this stamp describes
    // the file at its new name. A closed file gives a default stamp.
    return mDescriptor >= 0 && ::fstat(mDescriptor, &status) == 0 ? ofFileStamp::of(status) : ofFileStamp();
}

bool ofStagedFile::placeAsNew(const std::string& path)
{
    if (!mWritten || mPlaced) {
        errno = mWritten ? ENOENT : mError;
        return false;
    }
    // Unlike replace, this fails when the name is already taken.
    mPlaced = ofRenameNoReplace(mTemporary, path);
    return mPlaced && syncFolder(mFolder);
}

bool ofRenameNoReplace(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE refuses to overwrite in a single step. EINVAL or ENOSYS mean the file
    // system or kernel lacks it, and only those errors fall back to link.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A link fails where the name is taken; until the old name goes the file has two.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

void ofForEachAbandonedReplacement(const std::string& folder,
                                   const std::function<void(const ofAbandonedReplacement&)>& handle)
{
    // Named first, handled after: a handler may rename entries of the folder.
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be read, or an error partway through, just ends the listing.
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (ofIsReplacementTemporary(name)) {
            names.push_back(std::move(name));
        }
    }
    const auto now = std::chrono::system_clock::now();
    for (const std::string& name : names) {
        const std::string path = (fs::path(folder) / name).string();
        // O_NONBLOCK keeps a pipe planted under such a name from holding up the open; the fstat
        // below then skips it.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        struct stat st = {};
        // A file counts as abandoned only if it is regular, belongs to this process's effective
        // user, and can be locked without waiting, which a live writer's lock prevents.
        const bool abandoned = ::fstat(descriptor, &st) == 0 && S_ISREG(st.st_mode) &&
                               st.st_uid == ::geteuid() && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        if (abandoned) {
            const bool expired =
                now - std::chrono::system_clock::from_time_t(st.st_mtime) > kReplacementLifetime;
            // The target is the name with the 27-byte tag removed; for a name that was shortened
            // to fit, this is the shortened name. The handler runs while this lock is held, and
            // close releases it.
            handle({path, (fs::path(folder) / name.substr(0, name.size() - kReplacementTagBytes)).string(),
                    expired});
        }
        ::close(descriptor);
    }
}

bool ofCreateFileExclusively(const std::string& path, const std::string& bytes, unsigned mode,
                             ofFileStamp* created)
{
    // O_EXCL makes the call fail when anything already exists at path; the mode is still reduced
    // by the umask.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) {
        return false;
    }
    struct stat status = {};
    // The stamp is taken after fsync, so it shows the final size.
    const bool written = writeWhole(descriptor, bytes) && ::fsync(descriptor) == 0 &&
                         (created == nullptr || ::fstat(descriptor, &status) == 0);
    // close's result counts as well, because some file systems report a write error only there.
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        // The file this call created is removed on any failure, and the errno that caused it is
        // kept.
        const int error = errno;
        ::unlink(path.c_str());
        errno = error;
        return false;
    }
    if (created != nullptr) {
        *created = ofFileStamp::of(status);
    }
    return true;
}

bool ofFile::exists() const
{
    // mPath is used as it stands, without joining it to the data root.
    return doesFileExist(mPath, false);
}

bool ofFile::doesFileExist(const std::string& path, bool relativeToData)
{
    std::error_code error;
    return fs::exists(resolve(path, relativeToData), error);
}

bool ofFile::copyFromTo(const std::string& from, const std::string& to, bool relativeToData, bool overwrite)
{
    const fs::path source = resolve(from, relativeToData);
    const fs::path target = resolve(to, relativeToData);
    std::error_code error;
    // is_regular_file follows symbolic links, so a link to a file is copied as that file.
    if (!fs::is_regular_file(source, error)) {
        ofLogError("ofFile") << "copyFromTo: no file to copy at " << source.string();
        return false;
    }
    const bool targetExisted = fs::exists(target, error);
    if (targetExisted && !overwrite) {
        ofLogWarning("ofFile") << "copyFromTo: " << target.string() << " exists, not replaced";
        return false;
    }
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (fs::copy_file(source, target, options, error)) {
        return true;
    }
    ofLogError("ofFile") << "copyFromTo: cannot copy " << source.string() << " to " << target.string() << ": "
                         << error.message();
    // A file that appeared since the check is someone else's: only a copy this call began is removed.
    if (!targetExisted && error != std::errc::file_exists) {
        std::error_code ignored;
        fs::remove(target, ignored);
    }
    return false;
}

bool ofFile::removeFile(const std::string& path, bool relativeToData)
{
    const fs::path target = resolve(path, relativeToData);
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is removed as a link while a
    // real folder is refused.
    if (fs::is_directory(fs::symlink_status(target, error))) {
        ofLogError("ofFile") << "removeFile: " << target.string() << " is a folder, not removed";
        return false;
    }
    // remove returns false with no error when nothing is there, which is logged as a warning
    // rather than an error.
    if (fs::remove(target, error)) {
        return true;
    }
    if (error) {
        ofLogError("ofFile") << "removeFile: cannot remove " << target.string() << ": " << error.message();
    } else {
        ofLogWarning("ofFile") << "removeFile: no file at " << target.string();
    }
    return false;
}

void ofDirectory::open(const std::string& path)
{
    // The path is resolved once here; the list stays empty until listDir runs.
    mPath = ofToDataPath(path);
    mNames.clear();
    mListingFailed = false;
}

bool ofDirectory::exists() const
{
    return doesDirectoryExist(mPath, false);
}

std::size_t ofDirectory::listDir()
{
    mNames.clear();
    std::error_code error;
    fs::directory_iterator entry(mPath, error);
    // After a failed or interrupted listing mListingFailed is set, and the names read up to that
    // point are kept.
    mListingFailed = bool(error);
    if (error) {
        ofLogError("ofDirectory") << "listDir: cannot read " << mPath << ": " << error.message();
        return 0;
    }
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        // Names starting with a dot are left out.
        if (!name.empty() && name.front() != '.') {
            mNames.push_back(std::move(name));
        }
    }
    if (error) {
        mListingFailed = true;
        ofLogError("ofDirectory") << "listDir: reading " << mPath << " stopped: " << error.message();
    }
    // Sorted by byte value, so "B" comes before "a".
    std::sort(mNames.begin(), mNames.end());
    return mNames.size();
}

std::string ofDirectory::getPath(std::size_t index) const
{
    const std::string& name = getName(index);
    // A path already ending in a slash gets no second one.
    if (!mPath.empty() && mPath.back() == '/') {
        return mPath + name;
    }
    return mPath + "/" + name;
}

bool ofDirectory::createDirectory(const std::string& path, bool relativeToData, bool recursive)
{
    const fs::path folder = resolve(path, relativeToData);
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    if (recursive) {
        fs::create_directories(folder, error);
    } else {
        fs::create_directory(folder, error);
    }
    if (error) {
        ofLogError("ofDirectory") << "createDirectory: cannot create " << folder.string() << ": "
                                  << error.message();
        return false;
    }
    // This last check makes a non-folder already at the path count as failure even when no error
    // was reported.
    return fs::is_directory(folder, error);
}

bool ofDirectory::doesDirectoryExist(const std::string& path, bool relativeToData)
{
    std::error_code error;
    return fs::is_directory(resolve(path, relativeToData), error);
}

void ofBuffer::set(const char* data, std::size_t size)
{
    mBytes.assign(data, data + size);
    // A zero byte is always kept after the data. append inserts before it, which relies on set or
    // allocate having put it there.
    mBytes.push_back('\0');
}

void ofBuffer::append(const char* data, std::size_t size)
{
    mBytes.insert(mBytes.end() - 1, data, data + size);
}

void ofBuffer::allocate(std::size_t size)
{
    // When growing, new bytes are zero; when shrinking, the last kept byte becomes the terminator:
    // "abc" with allocate(2) becomes "ab" followed by zero.
    mBytes.resize(size + 1, '\0');
    mBytes.back() = '\0';
}
