#include "qel/QelCompiler.h"

QelCompiler::QelCompiler() = default;
QelCompiler::~QelCompiler() = default;
