// Leaks inside system libraries that the sanitizer build reports but the project cannot free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libglib-2.0\nleak:libgobject-2.0\n";
}
