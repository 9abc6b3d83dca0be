// Linked into the libFuzzer builds only. libFuzzer's runtime brings libstdc++ in ahead of the sanitizers'
// shared runtime, which the address sanitizer takes for a wrong link order; the runtime is loaded all
// the same, so the check is off.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "verify_asan_link_order=0";
}
