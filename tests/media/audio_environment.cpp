// Points the sound clients of the test program (Qt Multimedia, paplay) at the headless
// daemon whose folder VANDOREL_AUDIO_DIR names, before Qt starts: the variables are set
// while the program's statics are made, ahead of main.

#include <cstdlib>
#include <string>

namespace {

struct AudioEnvironment {
    AudioEnvironment() {
        const char* dir = std::getenv("VANDOREL_AUDIO_DIR");
        if (!dir || !*dir) return;
        const std::string folder(dir);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + folder + "/pulse/native").c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (folder + "/client.conf").c_str(), 1);
    }
};

const AudioEnvironment audioEnvironment;

} // namespace
