#pragma once

// The whole program: parses the command line, picks the backend, registers the scenes
// and runs frames until asked to stop. Returns the process exit status.
int RunApp(int argc, char** argv);
