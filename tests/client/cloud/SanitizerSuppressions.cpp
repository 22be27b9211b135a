// ThreadSanitizer reports a race inside the loopback test service's HTTP
// library (its listener and worker threads compare request buffers); the
// library is only the test peer, never part of the product.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib\n"; }
