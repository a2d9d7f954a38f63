// Compiles the shared precompiled headers of one kind (see movik_pch in Movik.cmake).
