#pragma once

// The client run inside a benchmark's child process, exactly as its
// executable runs it but with the VPN platform faked, so that a benchmark
// can hold it connected without a tunnel:
//
//   <bench> --client <flavour> [--connected] [--minimized]
//
// It prints "home-frame" on stdout once the first frame of the home skin is
// on screen, and then runs until it is ended.
namespace bench {

// True when these arguments ask for the client.
bool isClientRun(int argc, char **argv);
int runClient(int argc, char **argv);

// A reference window to measure the client against: `qml` (a qrc URL) in
// the Material style, drawn the way the client is drawn on this machine.
// With `announceFrame` it prints "home-frame" at its first frame, as the
// client does.
int runReference(int argc, char **argv, const char *qml, bool announceFrame);
} // namespace bench
