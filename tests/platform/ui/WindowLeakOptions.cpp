// The SDL window test loads the video driver's libraries and unloads them at
// SDL's quit; LeakSanitizer then cannot name what they kept, so this one
// program does not look for leaks (the headless suites still do).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
