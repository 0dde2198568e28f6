// floorglow-content: makes the sample content into a build folder (see ContentBuilder.h).
//   floorglow-content --out DIR --image PATH [--channel NAME] [--load-type web|local|debug]
//                     [--server URL]
// Prints the folders it made; exits 1 with the reason on stderr when something fails.
#include "platform/base/Errors.h"
#include "sample/content/ContentBuilder.h"
#include "sample/content/Templates.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

// Returns 2 so that a caller can tell a wrong command line from a failed build, which exits with
// 1.
int Usage(const char* reason) {
    std::fprintf(stderr,
                 "floorglow-content: %s\n"
                 "usage: floorglow-content --out DIR --image PATH [--channel NAME]\n"
                 "                         [--load-type web|local|debug] [--server URL]\n",
                 reason);
    return 2;
}

bool ParseChannel(std::string_view name, PackageEnum& channel) {
    // Tries the values 0 to 5 and compares the exact name of each. A channel with a higher value
    // stays unknown here until the bound is raised. Without a match the caller's channel keeps its
    // value.
    for (int value = 0; value <= 5; ++value) {
        if (name == sample::ChannelName(static_cast<PackageEnum>(value))) {
            channel = static_cast<PackageEnum>(value);
            return true;
        }
    }
    return false;
}

bool ParseLoadType(std::string_view name, sample::LoadType& type) {
    if (name == "web") {
        type = sample::LoadType::Web;
    } else if (name == "local") {
        type = sample::LoadType::Local;
    } else if (name == "debug") {
        type = sample::LoadType::Debug;
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    sample::ContentOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Every option takes one value, and this is tested before the option's name. With "--out
        // demo --image", argc is 4 and the last option sits at 3, so 3 + 1 >= 4 ends in the usage
        // text.
        if (i + 1 >= argc) {
            return Usage("an option lacks its value");
        }
        // Steps over the value so that the loop goes on with the next option. The value is taken
        // as it stands, even if it begins with "--", and a repeated option overwrites the earlier
        // one.
        const char* value = argv[++i];
        if (option == "--out") {
            options.outDir = value;
        } else if (option == "--image") {
            options.gameLogicImage = value;
        } else if (option == "--server") {
            options.serverUrl = value;
        } else if (option == "--channel") {
            if (!ParseChannel(value, options.channel)) {
                return Usage("unknown channel (Test, QA, Audit, IOS, Google, Win)");
            }
        } else if (option == "--load-type") {
            if (!ParseLoadType(value, options.info.resLoadType)) {
                return Usage("unknown load type (web, local, debug)");
            }
        } else {
            return Usage("unknown option");
        }
    }
    // Catches an option given with an empty value as well as one left out. The other options keep
    // the defaults of ContentOptions.
    if (options.outDir.empty() || options.gameLogicImage.empty()) {
        return Usage("--out and --image are required");
    }

    try {
        // The folders are printed only after the whole build has returned, so a failure part way
        // prints just its reason, though files already written stay on disk.
        const sample::ContentLayout layout = sample::BuildContent(options);
        std::printf("content:   %s\n"
                    "server:    %s\n"
                    "package:   %s\n"
                    "resources: %s\n"
                    "scene:     %s\n"
                    "publisher: %s\n",
                    layout.root.c_str(), layout.serverDir.c_str(), layout.packagePath.c_str(),
                    layout.resourcesDir.c_str(), layout.scenePath.c_str(),
                    layout.publicKeyHex.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floorglow-content: %s\n", e.what());
        return 1;
    }
}
