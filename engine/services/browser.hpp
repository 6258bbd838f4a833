#pragma once
// The device's web browser: opens a page. The real one starts the desktop's
// opener with an argument vector (never through a shell); tests record.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for what a browser may be handed: "http://" or "https://", a host,
// and no blank or control character anywhere (nothing that the opener could
// read as an option, a file or a second argument).
bool isWebAddress(std::string_view url);

class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const std::string& url) = 0;
};

class DesktopBrowser : public Browser {
public:
    // False, opening nothing, for anything but a web address.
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
