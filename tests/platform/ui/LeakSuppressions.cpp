// Under LeakSanitizer: what the font, window and speech libraries keep for the
// life of the process (their caches, drivers they load) is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango\n"
           "leak:libSDL2\n"
           "leak:libespeak\n";
}
