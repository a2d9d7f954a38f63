# Sources that a unity build compiles on their own: each repeats a file-scope name (an anonymous
# namespace's type, constant or function) of another file of its target, or includes a header
# that cannot meet the others' (the kernel's termios next to the C library's).
set(MOVIK_UNITY_ALONE
  foundation/tests/SafeFileTest.cpp
  journeys/tests/ImageJourneyTest.cpp
  link/SerialPortTermios2.cpp
  link/tests/LinkTest.cpp
  monitor/widget/DockMonitor.cpp
  monitor/widget/tests/DebugPanesTest.cpp
  toolkit/core/tests/ToolkitUploadTest.cpp
)
