// cpp-httplib, the loopback test servers' library, is a prebuilt shared library without
// ThreadSanitizer instrumentation: the sanitizer sees its memcpy/memcmp calls but not its own
// synchronisation, and reports races inside it that are none. Our code stays fully checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}
