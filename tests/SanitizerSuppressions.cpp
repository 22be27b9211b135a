// Every test program links this file (kv_add_test adds it), so a new target
// cannot miss it. It names only what is not ours; a race or leak of our own
// code always shows.
//
// - The font, window and speech libraries: under LeakSanitizer, the caches
//   they keep for the life of the process; under ThreadSanitizer, pango's own
//   font-loading threads, which fontconfig and glib synchronise with futexes
//   the sanitizer does not see, and cairo's pool of freed patterns, handed
//   between threads by atomic exchanges inside the library (pictures are
//   scaled on a background queue while the main thread draws).
// - The loopback test service's HTTP library: its listener and worker threads
//   compare request buffers; it is only the test peer, never the product.
// - The C library's time-zone state: localtime_r and mktime both read and
//   refresh it under a lock of libc's own that the sanitizer cannot see.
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
           "called_from_lib:libfontconfig.so\n"
           "race:libcpp-httplib\n"
           "race:tzset_internal\n"
           "race:__tzfile_read\n"
           "race:__tz_convert\n"
           "race:__tzfile_compute\n";
}
