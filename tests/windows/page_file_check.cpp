// page_file_check: the Win32 program's writing of a saved page (app/win32/page_file.h),
// run under Wine by window_test.sh in a folder it is given: a new file and one replaced
// are whole PNGs and no temporary file stays beside them; a folder that is not there and
// a target that is a folder fail with the system's own text of the error
// (FormatMessageW's), the target as it was and nothing left beside it. (A read-only
// target, which Windows refuses to replace, is not checked: Wine's rename replaces it.)
// Usage: page_file_check.exe FOLDER. Prints "ok: ..." or "FAIL: ..." per check and
// "page_file: N passed, M failed"; exits 1 when a check failed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/win32/graphics_gdi.h"
#include "app/win32/page_file.h"
#include "check_report.h"

namespace {

using check_report::Check;

std::string Bytes(const std::wstring& Path)
{
    std::string Content;
    HANDLE File = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return Content;
    char Buffer[4096];
    DWORD Read = 0;
    while (ReadFile(File, Buffer, sizeof Buffer, &Read, nullptr) && Read > 0)
        Content.append(Buffer, Read);
    CloseHandle(File);
    return Content;
}

void Put(const std::wstring& Path, const std::string& Content)
{
    HANDLE File = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD Written = 0;
    WriteFile(File, Content.data(), static_cast<DWORD>(Content.size()), &Written, nullptr);
    CloseHandle(File);
}

// The files of Folder but "." and "..".
std::vector<std::wstring> Files(const std::wstring& Folder)
{
    std::vector<std::wstring> Names;
    WIN32_FIND_DATAW Found;
    HANDLE Find = FindFirstFileW((Folder + L"\\*").c_str(), &Found);
    if (Find == INVALID_HANDLE_VALUE)
        return Names;
    do {
        const std::wstring Name = Found.cFileName;
        if (Name != L"." && Name != L"..")
            Names.push_back(Name);
    } while (FindNextFileW(Find, &Found));
    FindClose(Find);
    return Names;
}

bool IsPng(const std::string& Content)
{
    return Content.size() > 8 && Content.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           Content.find("IEND") != std::string::npos;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_file_check FOLDER\n");
        return 2;
    }
    const std::wstring Folder = argv[1];
    CreateDirectoryW(Folder.c_str(), nullptr);
    // A page of 6 x 4 pixels, 32-bit BGR.
    std::vector<std::uint32_t> Pixels(24, 0x00336699u);
    Pixels[0] = 0x00FFFFFFu;

    const std::wstring Page = Folder + L"\\page.png";
    DeleteFileW(Page.c_str());
    std::string Reason = page_file::WritePng(Page, Pixels.data(), 6, 4);
    Check(Reason.empty() && IsPng(Bytes(Page)), "a new file is a whole PNG (" + Reason + ")");
    Check(Files(Folder).size() == 1, "nothing beside it");

    Put(Page, "old");
    Reason = page_file::WritePng(Page, Pixels.data(), 6, 4);
    Check(Reason.empty() && IsPng(Bytes(Page)), "an existing file is replaced by the PNG (" + Reason + ")");
    Check(Files(Folder).size() == 1, "nothing beside it after the replacement");

    const std::string Missing = page_file::SystemMessage(ERROR_PATH_NOT_FOUND);
    Reason = page_file::WritePng(Folder + L"\\no such folder\\page.png", Pixels.data(), 6, 4);
    Check(!Reason.empty() && Reason == Missing, "a folder that is not there: '" + Reason + "', the system's '" +
                                                    Missing + "'");
    Check(Reason.find('\n') == std::string::npos && Reason.find('\r') == std::string::npos, "in one line");

    const std::wstring Inner = Folder + L"\\a folder.png";
    CreateDirectoryW(Inner.c_str(), nullptr);
    Reason = page_file::WritePng(Inner, Pixels.data(), 6, 4);
    Check(!Reason.empty() && (GetFileAttributesW(Inner.c_str()) & FILE_ATTRIBUTE_DIRECTORY),
          "a target that is a folder fails and stays a folder: '" + Reason + "'");
    Check(Files(Folder).size() == 2, "no temporary file left after it");

    Check(page_file::SystemMessage(0xDEADBEEFu).find("0xDEADBEEF") != std::string::npos,
          "a code without a text is named by its number: " + page_file::SystemMessage(0xDEADBEEFu));

    return check_report::Finish("page_file");
}
