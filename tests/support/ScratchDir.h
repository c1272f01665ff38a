#pragma once
// A directory of a test's own under /tmp, removed with all it holds when
// the test ends.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchDir {
  public:
    /// /tmp/ostraven-<name>-XXXXXX; Made() tells whether it could be made.
    explicit ScratchDir(const std::string& name)
    {
        std::string pattern = "/tmp/ostraven-" + name + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};
