#pragma once

// The Structured Text compiler library. It uses the C++ standard library only.

#if defined(QEL_BUILDING)
#define QEL_API __attribute__((visibility("default")))
#else
#define QEL_API
#endif

class QEL_API QelCompiler {
public:
    QelCompiler();
    ~QelCompiler();
    QelCompiler(const QelCompiler&) = delete;
    QelCompiler& operator=(const QelCompiler&) = delete;
};
