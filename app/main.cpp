#include "app/client.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::run(app::parseOptions(args));
}
