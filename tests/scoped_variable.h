// An environment variable set (or unset, for a null value) for the life of a test, and
// put back as it was after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class TScopedVariable {
public:
    TScopedVariable(const char* Name, const char* Value) : FName(Name)
    {
        if (const char* Old = std::getenv(Name))
            FOld = Old;
        Set(Value);
    }
    ~TScopedVariable() { Set(FOld ? FOld->c_str() : nullptr); }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    void Set(const char* Value) const
    {
        if (Value != nullptr)
            setenv(FName.c_str(), Value, 1);
        else
            unsetenv(FName.c_str());
    }

    std::string FName;
    std::optional<std::string> FOld;
};

// TZ, the zone of the program and of the programs it runs.
class TTzVariable : public TScopedVariable {
public:
    explicit TTzVariable(const char* Value) : TScopedVariable("TZ", Value) {}
};
