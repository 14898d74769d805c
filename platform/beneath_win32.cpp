// Files beneath a folder on Windows: each name opened by NtCreateFile
// relative to its folder's handle with FILE_OPEN_REPARSE_POINT, so that a
// symbolic link, a junction or another reparse point is opened as itself
// and refused. Wine opens a Unix link's target even so, under the target's
// own path: every handle is also checked to be the very entry its folder
// holds, by the path the system gives the handle.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/beneath_win32.h"

namespace platform {

namespace {

typedef NTSTATUS(NTAPI* CreateFileFunction)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                            PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
typedef ULONG(NTAPI* StatusToError)(NTSTATUS);

const NTSTATUS nameNotFound = static_cast<NTSTATUS>(0xC0000034);
const NTSTATUS pathNotFound = static_cast<NTSTATUS>(0xC000003A);
const NTSTATUS noSuchFile = static_cast<NTSTATUS>(0xC000000F);
const NTSTATUS nameCollision = static_cast<NTSTATUS>(0xC0000035);
const NTSTATUS isAFolder = static_cast<NTSTATUS>(0xC00000BA);
const NTSTATUS accessDenied = static_cast<NTSTATUS>(0xC0000022);
const ULONG everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const ULONG asItself = FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT;

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle(handle) {}
    ~Handle() {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    Handle(Handle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle, other.handle);
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle; }
    bool open() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle = nullptr;
};

// Through void (*)(), which any function type may be cast to and from.
template <typename Function>
Function ntdll(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

std::wstring wide(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), converted.data(), length);
    return converted;
}

std::string messageOf(DWORD code) {
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ' ||
                          text[length - 1] == '.')) {
        text[--length] = '\0';
    }
    return length > 0 ? std::string(text) : "error " + std::to_string(code);
}

BeneathResult done() {
    return {BeneathResult::done, ""};
}

BeneathResult failure(DWORD code) {
    return {BeneathResult::failed, messageOf(code)};
}

BeneathResult failure(NTSTATUS status) {
    static const StatusToError toError = ntdll<StatusToError>("RtlNtStatusToDosError");
    return failure(toError != nullptr ? static_cast<DWORD>(toError(status)) : ERROR_GEN_FAILURE);
}

// The path the system gives what the handle opened.
std::wstring pathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

std::wstring within(const std::wstring& folder, const std::wstring& name) {
    return !folder.empty() && folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

// A folder, opened, and the path the system gives it.
struct Folder {
    Handle handle;
    std::wstring path;
};

// Opens name in folder as itself. Absent for a name that is not there.
NTSTATUS openIn(const Folder& folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition,
                ULONG options, Handle& opened) {
    static const CreateFileFunction create = ntdll<CreateFileFunction>("NtCreateFile");
    if (create == nullptr) return static_cast<NTSTATUS>(0xC0000002);
    UNICODE_STRING objectName{static_cast<USHORT>(name.size() * sizeof(WCHAR)),
                              static_cast<USHORT>(name.size() * sizeof(WCHAR)), const_cast<PWSTR>(name.c_str())};
    OBJECT_ATTRIBUTES attributes{sizeof attributes, folder.handle.get(), &objectName, OBJ_CASE_INSENSITIVE, nullptr,
                                 nullptr};
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    NTSTATUS result = create(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
                             everyShare, disposition, options | asItself, nullptr, 0);
    opened = Handle(result >= 0 ? handle : nullptr);
    return result;
}

bool missing(NTSTATUS status) {
    return status == nameNotFound || status == pathNotFound || status == noSuchFile;
}

struct Listed {
    std::wstring name;
    LONGLONG id;
    DWORD attributes;
};

// What a folder lists, read through its handle: each name with the number
// of the file it names.
std::vector<Listed> entriesOf(HANDLE folder) {
    std::vector<Listed> entries;
    std::vector<unsigned char> buffer(64 * 1024);
    FILE_INFO_BY_HANDLE_CLASS listing = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, listing, buffer.data(), static_cast<DWORD>(buffer.size()))) {
        listing = FileIdBothDirectoryInfo;
        for (size_t at = 0;;) {
            auto* item = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            std::wstring name(item->FileName, item->FileNameLength / sizeof(WCHAR));
            if (name != L"." && name != L"..") entries.push_back({name, item->FileId.QuadPart, item->FileAttributes});
            if (item->NextEntryOffset == 0) break;
            at += item->NextEntryOffset;
        }
    }
    return entries;
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A name the folder lists but that cannot be opened is a link that leads
// nowhere, as Wine shows a dangling Unix link.
BeneathResult absentOrLink(const Folder& folder, const std::wstring& name) {
    for (const Listed& listed : entriesOf(folder.handle.get())) {
        if (sameName(listed.name, name)) return {BeneathResult::link, ""};
    }
    return {BeneathResult::absent, ""};
}

// Whether the handle is the entry name of folder itself, and not a reparse
// point unless allowed (to remove it): by the path the system gives it and
// by its file number and attributes, which the folder's own listing must
// give the name.
bool entryItself(const Folder& folder, const std::wstring& name, HANDLE handle, bool reparsePointAllowed) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return false;
    if (!reparsePointAllowed && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
    if (!sameName(pathOf(handle), within(folder.path, name))) return false;
    LONGLONG id = static_cast<LONGLONG>((static_cast<ULONGLONG>(information.nFileIndexHigh) << 32) |
                                        information.nFileIndexLow);
    for (const Listed& listed : entriesOf(folder.handle.get())) {
        if (!sameName(listed.name, name)) continue;
        return listed.id == id && (reparsePointAllowed || (listed.attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0);
    }
    return false;
}

const ACCESS_MASK folderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

// The folder that holds the path's last name, opened name by name; the
// missing folders are made when make is set.
BeneathResult openHolder(const PathBeneath& path, bool make, Folder& holder) {
    holder.handle = Handle(CreateFileW(wide(path.folder).c_str(), folderAccess, everyShare, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!holder.handle.open()) return failure(GetLastError());
    holder.path = pathOf(holder.handle.get());
    for (size_t i = 0; i + 1 < path.names.size(); ++i) {
        std::wstring name = wide(path.names[i]);
        Handle next;
        NTSTATUS status = nameNotFound;
        if (make) status = openIn(holder, name, folderAccess, FILE_CREATE, FILE_DIRECTORY_FILE, next);
        if (!make || status == nameCollision) status = openIn(holder, name, folderAccess, FILE_OPEN, FILE_DIRECTORY_FILE, next);
        if (missing(status)) return absentOrLink(holder, name);
        if (status < 0) return failure(status);
        if (!entryItself(holder, name, next.get(), false)) return {BeneathResult::link, ""};
        holder.path = pathOf(next.get());
        holder.handle = std::move(next);
    }
    return done();
}

bool writeAll(HANDLE file, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        DWORD put = 0;
        DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1 << 20));
        if (!WriteFile(file, bytes.data() + written, size, &put, nullptr) || put == 0) return false;
        written += put;
    }
    return true;
}

BeneathResult deleteItself(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition)
               ? done()
               : failure(GetLastError());
}

// Everything in the folder, then the folder: each entry removed as itself,
// a reparse point included, and nothing reached through one.
BeneathResult removeEntry(const Folder& holder, const std::wstring& name) {
    Folder entry;
    NTSTATUS status = openIn(holder, name, DELETE | folderAccess | FILE_WRITE_ATTRIBUTES, FILE_OPEN, 0, entry.handle);
    // Wine refuses the attributes' access to a read-only file, and sets
    // them without it.
    if (status == accessDenied) status = openIn(holder, name, DELETE | folderAccess, FILE_OPEN, 0, entry.handle);
    if (missing(status)) return done();
    if (status < 0) return failure(status);
    if (!entryItself(holder, name, entry.handle.get(), true)) return {BeneathResult::link, ""};
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(entry.handle.get(), &information);
    bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                  (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (folder) {
        entry.path = pathOf(entry.handle.get());
        for (const Listed& inner : entriesOf(entry.handle.get())) {
            BeneathResult removed = removeEntry(entry, inner.name);
            if (removed.outcome != BeneathResult::done) return removed;
        }
    }
    // A read-only file goes as on POSIX systems, where its folder decides.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = information.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(entry.handle.get(), FileBasicInfo, &basic, sizeof basic);
    }
    return deleteItself(entry.handle.get());
}

}  // namespace

BeneathResult writeBeneath(const PathBeneath& path, const std::string& bytes) {
    Folder holder;
    BeneathResult reached = openHolder(path, true, holder);
    if (reached.outcome != BeneathResult::done) return reached;
    std::wstring name = wide(path.names.back());
    Handle file;
    NTSTATUS status = openIn(holder, name, GENERIC_WRITE, FILE_OPEN, FILE_NON_DIRECTORY_FILE, file);
    // Made anew, never through a link: a dangling one collides.
    bool made = missing(status);
    if (made) status = openIn(holder, name, GENERIC_WRITE | DELETE, FILE_CREATE, FILE_NON_DIRECTORY_FILE, file);
    if (status == nameCollision) return {BeneathResult::link, ""};
    if (status == isAFolder) return {BeneathResult::folder, ""};
    if (status < 0) return failure(status);
    if (!entryItself(holder, name, file.get(), false)) {
        // Wine resolves a name by its path, so a folder swapped for a link
        // meanwhile can have had the file made elsewhere: it goes again.
        if (made) deleteItself(file.get());
        return {BeneathResult::link, ""};
    }
    if (!SetEndOfFile(file.get()) || !writeAll(file.get(), bytes)) return failure(GetLastError());
    return done();
}

BeneathResult removeBeneath(const PathBeneath& path) {
    Folder holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome == BeneathResult::absent) return done();
    if (reached.outcome != BeneathResult::done) return reached;
    return removeEntry(holder, wide(path.names.back()));
}

BeneathResult readBeneath(const PathBeneath& path, std::string& bytes) {
    Folder holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome != BeneathResult::done) return reached;
    std::wstring name = wide(path.names.back());
    Handle file;
    NTSTATUS status = openIn(holder, name, GENERIC_READ, FILE_OPEN, FILE_NON_DIRECTORY_FILE, file);
    if (missing(status)) return absentOrLink(holder, name);
    if (status == isAFolder) return {BeneathResult::folder, ""};
    if (status < 0) return failure(status);
    if (!entryItself(holder, name, file.get(), false)) return {BeneathResult::link, ""};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return {BeneathResult::failed, "it is not a regular file"};
    bytes.clear();
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) return failure(GetLastError());
        if (got == 0) return done();
        bytes.append(chunk, got);
    }
}

BeneathResult setWritableBeneath(const PathBeneath& path, bool writable) {
    Folder holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome != BeneathResult::done) return reached;
    std::wstring name = wide(path.names.back());
    Handle entry;
    NTSTATUS status = openIn(holder, name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_OPEN, 0, entry);
    // Wine refuses that access to a read-only file, and sets the
    // attributes without it.
    if (status == accessDenied) status = openIn(holder, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0, entry);
    if (missing(status)) return absentOrLink(holder, name);
    if (status < 0) return failure(status);
    if (!entryItself(holder, name, entry.get(), false)) return {BeneathResult::link, ""};
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(entry.get(), &information)) return failure(GetLastError());
    DWORD attributes = writable ? (information.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY})
                                : (information.dwFileAttributes | FILE_ATTRIBUTE_READONLY);
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(entry.get(), FileBasicInfo, &basic, sizeof basic) ? done()
                                                                                        : failure(GetLastError());
}

BeneathResult checkBeneath(const PathBeneath& path) {
    Folder holder;
    BeneathResult reached = openHolder(path, false, holder);
    if (reached.outcome == BeneathResult::absent) return done();
    if (reached.outcome != BeneathResult::done) return reached;
    std::wstring name = wide(path.names.back());
    Handle entry;
    NTSTATUS status = openIn(holder, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0, entry);
    if (missing(status)) {
        BeneathResult seen = absentOrLink(holder, name);
        return seen.outcome == BeneathResult::link ? seen : done();
    }
    if (status < 0) return failure(status);
    return entryItself(holder, name, entry.get(), false) ? done() : BeneathResult{BeneathResult::link, ""};
}

}  // namespace platform
