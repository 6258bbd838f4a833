#pragma once
// The device's web browser: opens a page. The real one starts the desktop's
// opener with an argument vector (never through a shell); tests record.
#include <string>
#include <vector>

namespace engine {

class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const std::string& url) = 0;
};

class DesktopBrowser : public Browser {
public:
    bool open(const std::string& url) override;
};

class RecordingBrowser : public Browser {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace engine
