#pragma once
// SIGINT, SIGTERM and SIGHUP ask a long run to stop between rows: the row
// in hand is finished, what is buffered is written out as far as the output
// takes it without waiting, and the program exits with 128 plus the
// signal's number, as if the signal had ended it.

/// Catches the three signals from now on. Reads and writes that they
/// interrupt return EINTR instead of being restarted.
void CatchStopSignals();

/// The signal that asked to stop, or 0.
int StopSignal();

/// A descriptor that becomes readable once a stop signal has come, for
/// poll() beside the one waited on, so that a signal that comes just before
/// the wait still ends it; -1 while the signals are not caught.
int StopSignalFd();
