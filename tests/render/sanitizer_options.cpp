// The GL driver is loaded and unloaded at run time, so the leak checker cannot name what it keeps:
// the drawing tests run under the address and undefined-behaviour checks without leak checking.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
