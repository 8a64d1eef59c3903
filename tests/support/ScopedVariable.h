#pragma once
// Sets an environment variable (or unsets it, for nullptr) for one scope,
// putting back what was there before.

#include <cstdlib>
#include <optional>
#include <string>

namespace corvex::testing {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name, value);
    }
    ~ScopedVariable() { Set(name_.c_str(), old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace corvex::testing
