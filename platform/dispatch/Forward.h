#pragma once

namespace dispatch {

class Clock;
class DispatchGroup;
class DisplayLink;
class Queue;
class RunLoop;
class RunLoopBackend;
class SerialQueue;
class TestDriver;
class Timer;
class VirtualClock;
class WorkItem;

} // namespace dispatch
