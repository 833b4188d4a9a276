#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

// The data root against which relative paths resolve; by default the folder "data"
// beside the executable.
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();

// A relative path joined to the data root; an absolute path comes back unchanged.
// With makeAbsolute, a relative data root is made absolute against the working folder.
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);

// A file opened for reading only when it is a regular file (a link to one counts). Anything
// else at the name (a pipe, a device, a folder) is not opened at all; the open itself never
// waits (a pipe with no writer would block it for good) and the type of what it opened decides
// again, so one put there just before the open is never read either. What is passed over is
// left as it is, logged once, and refused with errno ENOTSUP. Every reader of the user's and the
// data folder's files opens them here.
class ofRegularFile
{
public:
    explicit ofRegularFile(const std::string& path);
    ~ofRegularFile();
    ofRegularFile(ofRegularFile&& other) noexcept;
    ofRegularFile& operator=(ofRegularFile&& other) noexcept;
    ofRegularFile(const ofRegularFile&) = delete;
    ofRegularFile& operator=(const ofRegularFile&) = delete;

    bool isOpen() const { return mDescriptor >= 0; }
    // Why the file is not open: the open's errno, or ENOTSUP for anything but a regular file.
    int error() const { return mError; }
    // No regular file is there: nothing at all, or something else (refused, as error() says).
    bool isMissing() const { return mError == ENOENT || mError == ENOTDIR || mError == ENOTSUP; }
    int descriptor() const { return mDescriptor; }
    // The status of the opened file, from its descriptor.
    const struct stat& status() const { return mStatus; }

    // Reads from the current offset to the end, appended to bytes. False, with errno set, when a
    // read fails, or with EFBIG when more than maxBytes are left (checked before allocating).
    bool readRest(std::string& bytes, std::size_t maxBytes = SIZE_MAX);
    // Reads up to size bytes, fewer only at the end of the file. The count, or -1 with errno.
    long readUpTo(char* data, std::size_t size);
    // Hands the descriptor to a caller that closes it from now on (a library that takes it).
    int release();

private:
    int mDescriptor = -1;
    int mError = 0;
    struct stat mStatus = {};
};

// The whole file at path (used as given), through ofRegularFile. False, with errno set, when it
// cannot be opened or read to its end, or holds more than maxBytes (EFBIG). With `opened`, also
// the status of the file read, taken from its open descriptor before the first byte, so a
// caller can tell later whether the name still holds it.
bool ofReadFile(const std::string& path, std::string& bytes, struct stat* opened = nullptr,
                std::size_t maxBytes = SIZE_MAX);

// Which file a name held and how its contents stood: the file's identity (device, inode) and
// its size and time of last change. A writer that replaces the file or changes it in place
// changes the stamp.
struct ofFileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;

    static ofFileStamp of(const struct stat& status);
    bool operator==(const ofFileStamp& other) const;
    bool operator!=(const ofFileStamp& other) const { return !(*this == other); }
};

// Replaces the file at path (used as given) with the bytes. They go to a new temporary file
// beside it (a name of ofIsReplacementTemporary's form, of this writer alone and locked while
// it exists), flushed to disk and renamed over the file; then the folder is flushed, so the
// rename survives a power cut too. The new file keeps the old one's permission bits. Readers
// and a crash see the old file or the new one, never a part or an empty file. False, with
// errno set and the old file as it was, when any step before the rename fails. Once the rename
// has landed the bytes are saved: a folder that cannot be opened for its flush (one that can
// be written but not read) is only logged. Only a regular file (or a link to one) is replaced:
// anything else at path is left as it is, and the call fails with errno EEXIST.
bool ofWriteFileReplacing(const std::string& path, const std::string& bytes);

// Bytes written whole to a new temporary file beside the file they are for (the temporary form
// of ofWriteFileReplacing, locked while it exists, flushed to disk), then given their name in
// one step: readers and a crash see no file or the whole one. A temporary never given a name
// is removed when the staged file goes.
class ofStagedFile
{
public:
    // The temporary is named after path, in path's folder; every name it is given later must be
    // in that folder. mode: the permission bits, or -1 for the usual ones less the umask.
    ofStagedFile(const std::string& path, const std::string& bytes, int mode = -1);
    ~ofStagedFile();
    ofStagedFile(const ofStagedFile&) = delete;
    ofStagedFile& operator=(const ofStagedFile&) = delete;

    // Whether the bytes reached the disk whole; when not, error() tells why.
    bool isWritten() const { return mWritten; }
    int error() const { return mError; }
    // Renames the temporary over path, then flushes the folder as ofWriteFileReplacing does.
    bool replace(const std::string& path);
    // replace() only while path still holds the file of the stamp, checked right before the
    // rename: false, with errno ESTALE and nothing renamed, when another writer has replaced or
    // changed it, or removed it, since.
    bool replaceIfUnchanged(const std::string& path, const ofFileStamp& expected);
    // Gives the temporary the name path only while no entry has that name: false, with errno
    // EEXIST, when one has. Then flushes the folder as ofWriteFileReplacing does.
    bool placeAsNew(const std::string& path);
    // The written file's stamp, as it stands under the name it was given.
    ofFileStamp stamp() const;

private:
    std::string mFolder;
    std::string mTemporary;
    int mDescriptor = -1;
    bool mWritten = false;
    bool mPlaced = false;
    int mError = 0;
};

// Renames without replacing any entry: false, with errno EEXIST, where `to` exists. Where the
// file system cannot promise that in one step, the file is linked under the new name and the
// old name then removed.
bool ofRenameNoReplace(const std::string& from, const std::string& to);

// Whether a file name has the form of ofWriteFileReplacing's temporary files:
// "<name>~<16 hex digits>.replacing".
bool ofIsReplacementTemporary(const std::string& name);

// A temporary file that a replacement left when it was cut off: a regular file of this user
// with the temporary form that no writer holds.
struct ofAbandonedReplacement
{
    std::string path;   // the temporary file
    std::string target; // the file it was written for, as the temporary's name tells
    bool expired;       // unchanged for an hour, long past any write in progress
};

// Hands each abandoned temporary file of the folder to `handle`, locked meanwhile, so that a
// second caller (another copy of the program) passes it by.
void ofForEachAbandonedReplacement(const std::string& folder,
                                   const std::function<void(const ofAbandonedReplacement&)>& handle);

// Creates the file with the bytes and the permission bits (less the umask) only when no entry
// of that name exists, and flushes it to disk: a name claimed this way is no one else's.
// False, with errno set (EEXIST when the name is taken) and no file left, when any step fails.
// With `created`, also the stamp of the file made.
bool ofCreateFileExclusively(const std::string& path, const std::string& bytes, unsigned mode = 0666,
                             ofFileStamp* created = nullptr);

// A file on disk, named relative to the data root unless the path is absolute.
class ofFile
{
public:
    ofFile() = default;
    explicit ofFile(const std::string& path) : mPath(ofToDataPath(path)) {}

    const std::string& path() const { return mPath; }
    bool exists() const;

    static bool doesFileExist(const std::string& path, bool relativeToData = true);
    // Copies one regular file. Fails, leaving the target as it was, when the target
    // exists and overwrite is off; a copy that fails half-way leaves no new target.
    static bool copyFromTo(const std::string& from, const std::string& to, bool relativeToData = true,
                           bool overwrite = false);
    // Deletes a file; a folder is never deleted. False when nothing was deleted.
    static bool removeFile(const std::string& path, bool relativeToData = true);

private:
    std::string mPath;
};

// A folder and the listing of its entries.
class ofDirectory
{
public:
    ofDirectory() = default;
    explicit ofDirectory(const std::string& path) { open(path); }

    // Names the folder (relative to the data root unless absolute) and drops any listing.
    void open(const std::string& path);
    const std::string& path() const { return mPath; }
    bool exists() const;

    // Lists files and sub-folders alike, without hidden entries (names that begin with
    // "."), sorted by name ascending in byte order. A folder that cannot be read lists
    // nothing. Returns the number of entries.
    std::size_t listDir();
    // Whether the last listing could not read the folder to its end: its names, if any, are
    // only some of the folder's, and an empty listing says nothing about the folder.
    bool listingFailed() const { return mListingFailed; }
    std::size_t listDir(const std::string& path)
    {
        open(path);
        return listDir();
    }
    std::size_t size() const { return mNames.size(); }
    const std::string& getName(std::size_t index) const { return mNames.at(index); }
    // The folder's path, a separator and the entry's name.
    std::string getPath(std::size_t index) const;

    // True when the folder exists afterwards, whether made now or before. Without
    // recursive the parent must exist.
    static bool createDirectory(const std::string& path, bool relativeToData = true, bool recursive = false);
    static bool doesDirectoryExist(const std::string& path, bool relativeToData = true);

private:
    std::string mPath;
    std::vector<std::string> mNames;
    bool mListingFailed = false;
};

// Bytes in memory, such as a file's content or an encoded image. The bytes are always
// followed by a NUL that size() does not count, so getData() also reads as C text.
class ofBuffer
{
public:
    ofBuffer() = default;
    ofBuffer(const char* data, std::size_t size) { set(data, size); }
    explicit ofBuffer(const std::string& text) { set(text); }

    void set(const char* data, std::size_t size);
    void set(const std::string& text) { set(text.data(), text.size()); }
    void append(const char* data, std::size_t size);
    void append(const std::string& text) { append(text.data(), text.size()); }
    void clear() { mBytes.assign(1, '\0'); }
    // Grows or shrinks to the size; new bytes are 0.
    void allocate(std::size_t size);

    std::size_t size() const { return mBytes.size() - 1; }
    char* getData() { return mBytes.data(); }
    const char* getData() const { return mBytes.data(); }
    std::string getText() const { return std::string(mBytes.data(), size()); }

private:
    std::vector<char> mBytes = std::vector<char>(1, '\0');
};
