// What the font, window and speech libraries do inside themselves is not ours:
// under LeakSanitizer, the caches they keep for the life of the process; under
// ThreadSanitizer, pango's own font-loading threads, which fontconfig and glib
// synchronise with futexes that the sanitizer does not see, and cairo's pool of
// freed patterns, handed between threads by atomic exchanges inside the
// library that the sanitizer cannot see either (pictures are scaled on a
// background queue while the main thread draws).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango\n"
           "leak:libSDL2\n"
           "leak:libespeak\n";
}

extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\n"
           "race:libpango\n"
           "race:libglib\n"
           "race:libharfbuzz\n"
           "race:libfreetype\n"
           "race:libcairo.so\n"
           "called_from_lib:libfontconfig.so\n";
}
