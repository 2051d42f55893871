// A folder of a test's own under /tmp, removed with everything in it when the test
// ends (made writable first: a test may take its permissions away).
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class TTempFolder {
public:
    explicit TTempFolder(const std::string& Prefix)
    {
        std::string Template = "/tmp/" + Prefix + "-XXXXXX";
        if (mkdtemp(Template.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        Path = Template;
    }
    ~TTempFolder()
    {
        if (FKept)
            return;
        std::error_code Ignored;
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all, Ignored);
        std::filesystem::remove_all(Path, Ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The names in the folder, sorted: the test's own files and anything left there.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> Names;
        for (const auto& Entry : std::filesystem::directory_iterator(Path))
            Names.push_back(Entry.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    // Leaves the folder in place after the test, for a look at what failed.
    void Keep() { FKept = true; }

    std::filesystem::path Path;

private:
    bool FKept = false;
};
