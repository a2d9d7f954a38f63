// Leaks inside system libraries that the sanitizer build reports but the project cannot free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
