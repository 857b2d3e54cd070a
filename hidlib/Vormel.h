/* The exported interface of the shared library Vormel (libVormel.so), for
 * programs that link against it. Plain C: integers, bytes and caller-owned
 * buffers cross; nothing the library allocates is handed out.
 *
 * Every function returns a signed 32-bit result: 0 or a non-negative count,
 * value or item result on success, else one of the codes below (a few
 * functions name further failure values beside their declaration).
 *
 * Functions that end in a forwarding flag ("flag") may run in the process
 * that owns the devices: only the flag's low byte counts; 1 forwards the call
 * to the owner even from the owner itself, any other value forwards only from
 * a process that is not the owner. In a standalone process every call runs
 * locally. StartPollingDevices takes its flag first.
 */
#ifndef AXO_HIDLIB_VORMEL_H
#define AXO_HIDLIB_VORMEL_H

#if defined(__GNUC__)
#define VORMEL_API __attribute__((visibility("default")))
#else
#define VORMEL_API
#endif

#ifdef __cplusplus
#define VORMEL_NOEXCEPT noexcept
extern "C" {
#else
#define VORMEL_NOEXCEPT
#endif

/* Result codes. */
enum {
    VORMEL_OK = 0,
    VORMEL_BAD_LOG_NAME = -1,       /* SetVormelLogfileName: the name was refused */
    VORMEL_OPENS_REMAIN = -10,      /* shared close while other opens of this process remain */
    VORMEL_CLIENT_FORCED = -20,     /* forced close of a client that still had other opens */
    VORMEL_OWNER_FORCED = -30,      /* forced close of the owner while clients were attached */
    VORMEL_FAILED = -100,           /* the device manager's operation failed */
    VORMEL_NO_MEMORY = -200,        /* polling could not be started for lack of memory */
    VORMEL_NOTHING_THERE = -300,    /* nothing to report, or nothing on record */
    VORMEL_WRONG_LEVEL = -400,      /* the library level does not serve this call */
    VORMEL_NO_MAILBOX = -500,       /* the mailbox cannot be used, or has no owner */
    VORMEL_OTHER_LEVEL = -600,      /* shared open refused: the owner runs another level */
    VORMEL_NOT_POSTED = -700,       /* a forwarded request could not be posted */
    VORMEL_NO_REPLY = -800,         /* a forwarded call got no reply in time, or its owner left */
    VORMEL_NOT_OPEN = -900,         /* CloseVormel without a matching open */
    VORMEL_CLIENTS_ATTACHED = -1100, /* the owner's close refused: clients are attached */
    VORMEL_NOT_READY = -1300,        /* the owner has not started polling, which the call needs */
    VORMEL_OWNER_BUSY = -1400        /* a forwarded call's time ran out while its owner lives */
};

/* Library levels of OpenVormel. */
enum {
    VORMEL_LEVEL_RAW = 1,     /* device table, raw records and commands, hot-plug queues */
    VORMEL_LEVEL_TEXT = 2,    /* the item model with record-to-text decoding and filters */
    VORMEL_LEVEL_DEVICES = 3  /* the item model: item tables, change queue, outputs, trim */
};

/* The default vendor id of the functions without "Vid" in their name. */
enum { VORMEL_VENDOR_ID = 0x0689 };

/* AddAllVidDevices (and AddAllDevices) opens at most this many instances of
 * one product, standalone or forwarded, so a caller's array of this room is
 * never overrun. */
enum { VORMEL_MAX_VID_INSTANCES = 20 };

/* Room of the caller's index array of AddAllDevices and AddAllVidDevices. */
enum { VORMEL_MAX_ADDED_INDICES = VORMEL_MAX_VID_INSTANCES };

/* Library frame. A shared-mode open makes the process the owner of the
 * panels when no live owner holds the mailbox, else a client of that owner;
 * GetVormelRole tells which. A client whose owner has ended gets
 * VORMEL_NO_MAILBOX until it opens again: where no owner is left then, that
 * open takes the panels over as a working owner (it opens every panel, opens
 * what arrives later and, at levels 2 and 3, starts polling), else it joins
 * the owner there is; it is told either way (VORMEL_NOTICE_OWNER_CHANGED,
 * also in the log). */
VORMEL_API int OpenVormel(int level, int standalone, int maxDevices) VORMEL_NOEXCEPT;
VORMEL_API int CloseVormel(int force) VORMEL_NOEXCEPT;
/* What this process's open made it, or VORMEL_NOT_OPEN. */
enum { VORMEL_ROLE_STANDALONE = 0, VORMEL_ROLE_OWNER = 1, VORMEL_ROLE_CLIENT = 2 };
VORMEL_API int GetVormelRole(void) VORMEL_NOEXCEPT;
VORMEL_API int GetAXODebugLevel(void) VORMEL_NOEXCEPT;
VORMEL_API int SetAXODebugLevel(int level) VORMEL_NOEXCEPT;
/* The log file becomes "C:\AXO\" followed by name (in the AXO folder) at the
 * next OpenVormel that opens the log. A name with a path separator or "..",
 * an empty name, or one too long for a 260-byte path gives
 * VORMEL_BAD_LOG_NAME and changes nothing. */
VORMEL_API int SetVormelLogfileName(const char* name) VORMEL_NOEXCEPT;
/* The least significant version word of the loaded library's own file
 * (build << 16 | revision); 0 when it cannot be read. */
VORMEL_API int GetVormelVersion(void) VORMEL_NOEXCEPT;

/* Devices. indices: room for VORMEL_MAX_VID_INSTANCES device indices. */
VORMEL_API int AddAllDevices(int productId, int* indices, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddAllVidDevices(int vendorId, int productId, int* indices, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddAllVormelDevices(unsigned char requestEnumeration, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddDevice(int productId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddVidDevice(int vendorId, int productId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddDeviceInstance(int productId, int instance, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddVidDeviceInstance(int vendorId, int productId, int instance, int flag) VORMEL_NOEXCEPT;
VORMEL_API int RemoveDevice(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetDeviceCount(int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetPid(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetDeviceSelector(int device, int flag) VORMEL_NOEXCEPT;
/* Blocks until the device's full report has ended (or the device's wait
 * ran out); 0, or VORMEL_FAILED for a bad device or a failed send. */
VORMEL_API int GetFullReportFromDevice(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int DiscardInput(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int QueueInput(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int DiscardJoystickInput(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int QueueJoystickInput(int device, int flag) VORMEL_NOEXCEPT;

/* Hot-plug. Each program attached to an owner takes every arrival and
 * removal for itself. A client's call that acts on one device (raw records
 * and commands, full reports, input queues, the per-device getters and
 * GetAnalogDisplayLimitsForDevice) on a device index whose panel changed
 * since the client learned of it returns VORMEL_FAILED once; from then on
 * the index is the new panel's. Outputs and trim, whose device argument is
 * not used, are never refused so. */
VORMEL_API int AddEnumerationRequest(int productId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int AddVidEnumerationRequest(int vendorId, int productId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int RemoveEnumerationRequest(int productId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int RemoveVidEnumerationRequest(int vendorId, int productId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int CheckForDeviceEnumeration(int* productId, int* instance, int flag) VORMEL_NOEXCEPT;
VORMEL_API int CheckForVidDeviceEnumeration(int* vendorId, int* productId, int* instance,
                                            int flag) VORMEL_NOEXCEPT;
VORMEL_API int CheckForDeviceRemoval(int* device, int flag) VORMEL_NOEXCEPT;

/* Polling. */
VORMEL_API int StartPollingDevices(int flag, int changeQueueLimit) VORMEL_NOEXCEPT;

/* Device news, for a program that would otherwise look for changes on a
 * timer: a count that moves whenever a device of this process queues a
 * record, arrives or is removed. With seen equal to the current count the
 * call sleeps until the count moves or timeoutMs (0 to
 * VORMEL_MAX_NEWS_WAIT_MS) has passed; it returns the count then (0 to
 * 0x7FFFFFFF; a seen of -1 or timeoutMs 0 returns it at once). Not
 * forwarded: VORMEL_WRONG_LEVEL in a client of another process's devices
 * and while the library is not open. */
enum { VORMEL_MAX_NEWS_WAIT_MS = 1000 };
VORMEL_API int WaitForDeviceNews(int seen, int timeoutMs) VORMEL_NOEXCEPT;
/* Ends every WaitForDeviceNews of this process under way at once: the count
 * moves, as for news. For a program that ends its waiting thread before
 * CloseVormel, so that the thread can wait the longest time and still end at
 * once. VORMEL_OK, or VORMEL_WRONG_LEVEL where WaitForDeviceNews is not
 * served. */
VORMEL_API int WakeDeviceNewsWaiters(void) VORMEL_NOEXCEPT;
/* Ends every GetFullReportFromDevice of this process under way at once, and
 * every later one until CloseVormel, as if its device had left: for a
 * program that stops while panels are silent, so that the threads that wait
 * on them end with it. VORMEL_OK, or VORMEL_WRONG_LEVEL in a client of
 * another process's devices and while the library is not open. */
VORMEL_API int AbandonFullReports(void) VORMEL_NOEXCEPT;

/* What the user should be told of this process's devices and configuration,
 * oldest first: a device that could not be opened (a permission refusal
 * names the udev rule that mends it), a configuration file that could not be
 * read and was kept aside before the template took its place, a device that
 * did not answer its full report in time (GetFullReportFromDevice still
 * returns VORMEL_OK then; the text names the device), a debug file whose
 * name cannot be written (the text names the file written instead, or says
 * that none is, and why; once per text). Takes one
 * notice: its kind and its whole text with the terminator; returns the
 * text's length, 0 when there is none, VORMEL_FAILED for a null argument or
 * a size below 1. A text that does not fit size bytes is not taken:
 * VORMEL_NOTICE_TOO_LONG, text "", and the same notice comes again on the
 * next call; VORMEL_NOTICE_SIZE holds every text. Not forwarded: a device is
 * opened, and refused, by the process that owns it; a client's forwarded
 * full report that was not answered in time is told to that client. A
 * device tried again is noted again. */
enum {
    VORMEL_NOTICE_DEVICE_REFUSED = 1,
    VORMEL_NOTICE_CONFIGURATION_KEPT = 2,
    VORMEL_NOTICE_NO_FULL_REPORT = 3,
    VORMEL_NOTICE_LOG_NOT_WRITTEN = 4,
    VORMEL_NOTICE_OWNER_CHANGED = 5, /* this process's owner ended: it owns the panels now, or joined their owner */
    VORMEL_NOTICE_SIZE = 4096,
    VORMEL_NOTICE_TOO_LONG = -1200
};
VORMEL_API int TakeVormelNotice(int* kind, char* text, int size) VORMEL_NOEXCEPT;

/* Change reading, item getters, outputs and trim. */
/* An item is addressed by its class, its selector (0-19) and its id. The
 * getters return 0 when no device carries the item (outputs not written), 1
 * when it is unchanged since the last read, 2 when it changed; the change
 * readers return 0 when the queue is empty, 2 with an entry. An output
 * returns the OR of the per-device send results: 0 every command queued, 1 a
 * queue full or no acknowledgement, 0x7DEDFACE a device failed. The leading
 * device argument of an output is not used: every device that carries the
 * item gets the command. */
enum {
    VORMEL_TRIM_LIMITS_SIZE = 12,   /* bytes of the record of GetElevatorTrimLimits */
    VORMEL_MAX_FORWARDED_PAIRS = 25 /* GetAnalogDisplayLimits forwarded copies no more pairs */
};
VORMEL_API int GetChangedItem(unsigned char* itemClass, unsigned char* selector, unsigned short* item,
                              int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetNextChangedItem(unsigned char* itemClass, unsigned char* selector, unsigned short* item,
                                  int flag) VORMEL_NOEXCEPT;
/* Standalone processes only: VORMEL_WRONG_LEVEL in shared mode. */
VORMEL_API int GetChangedDeviceItem(unsigned char* device, unsigned char* itemClass, unsigned char* selector,
                                    unsigned short* item) VORMEL_NOEXCEPT;
VORMEL_API int GetChangedItemForDevice(int device, unsigned char* itemClass, unsigned char* selector,
                                       unsigned short* item) VORMEL_NOEXCEPT;
/* 2 changed since the last call, 1 not, 0 never changed nor read, or another class. */
VORMEL_API int GetChangeStatusForClass(unsigned char itemClass, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetAnalogControl(unsigned char selector, unsigned short item, unsigned short* value,
                                unsigned short* format, unsigned short* minimum, unsigned short* maximum,
                                unsigned short* centre1, unsigned short* centre2, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalControlAsAButtonRowCol(unsigned char selector, unsigned short item,
                                                unsigned char* presses, unsigned char* row,
                                                unsigned char* column, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalControlAsASwitchRowCol(unsigned char selector, unsigned short item,
                                                unsigned char* position, unsigned char* row,
                                                unsigned char* column, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalControlAsASwitchRowColXtra(unsigned char selector, unsigned short item,
                                                    unsigned char* position, unsigned char* extra,
                                                    unsigned char* row, unsigned char* column,
                                                    int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalEncoderRowCol(unsigned char selector, unsigned short item, int* count1, int* count2,
                                       unsigned char* row, unsigned char* column, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetCircuitBreakerRowCol(unsigned char selector, unsigned short item, unsigned char* state,
                                       unsigned char* row, unsigned char* column, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetEquipmentStatus(unsigned char index, unsigned char* status, int flag) VORMEL_NOEXCEPT;
/* The lowest selector under which the device carries the item (classes 1, 2,
 * 3 and 10), or -1. */
VORMEL_API int GetSelectorForItem(int device, unsigned char itemClass, unsigned short item,
                                  int flag) VORMEL_NOEXCEPT;
/* The lowest selector under which the device announced the output (classes
 * 6 to 9, 11 and 12), or -1: which device of several shows a lamp or gauge. */
VORMEL_API int GetSelectorForOutput(int device, unsigned char itemClass, unsigned short item,
                                    int flag) VORMEL_NOEXCEPT;
/* The short forms: local in a standalone process and in the owner. */
VORMEL_API int GetDigitalControlAsAButton(unsigned char selector, unsigned short item,
                                          unsigned char* presses) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalControlAsASwitch(unsigned char selector, unsigned short item,
                                          unsigned char* position) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalControlAsASwitchXtra(unsigned char selector, unsigned short item,
                                              unsigned char* position, unsigned char* extra) VORMEL_NOEXCEPT;
VORMEL_API int GetDigitalEncoder(unsigned char selector, unsigned short item, int* count1,
                                 int* count2) VORMEL_NOEXCEPT;
VORMEL_API int GetCircuitBreaker(unsigned char selector, unsigned short item,
                                 unsigned char* state) VORMEL_NOEXCEPT;
VORMEL_API int TurnOnIndicator(int device, unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int TurnOffIndicator(int device, unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int TurnOnAnnunciator(int device, unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int TurnOffAnnunciator(int device, unsigned char selector, unsigned short item,
                                  int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetIndicator(int device, unsigned char selector, unsigned short item, unsigned char value,
                            int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetIlluminator(int device, unsigned char selector, unsigned short item, unsigned char value,
                              int flag) VORMEL_NOEXCEPT;
/* 0 when every send succeeded, else 1. */
VORMEL_API int SetLandingGearIndicators(int device, unsigned short a, unsigned short b, unsigned short c,
                                        int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetMarkerBeaconIndicators(int device, unsigned char value, int flag) VORMEL_NOEXCEPT;
VORMEL_API int TripCircuitBreaker(int device, unsigned char selector, unsigned short item,
                                  int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetCircuitBreaker(int device, unsigned char selector, unsigned short item,
                                   int flag) VORMEL_NOEXCEPT;
VORMEL_API int ClearCircuitBreaker(int device, unsigned char selector, unsigned short item,
                                   int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetActuator(int device, unsigned char selector, unsigned short item, unsigned short value,
                           int flag) VORMEL_NOEXCEPT;
VORMEL_API int BlankDevice(int device, unsigned char blankId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int TestDevice(int device, unsigned char testId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int EncodeDigitalDisplay(int device, unsigned char selector, unsigned short item, int number,
                                    int digitCount, int decimalPosition, unsigned char flagBit,
                                    int flag) VORMEL_NOEXCEPT;
/* text: the display shows its first ten characters at most; no more are read. */
VORMEL_API int EncodeDigitalDisplayString(int device, unsigned char selector, unsigned short item,
                                          const char* text, int decimalPosition, unsigned char flagBit,
                                          int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetAnalogDisplay(unsigned char selector, unsigned short item, int perMille,
                                int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetAnalogDisplaySegment(unsigned char selector, unsigned short item, int segment, int raw,
                                       int flag) VORMEL_NOEXCEPT;
/* minimums, maximums: room for maximumCount values each (forwarded: at most
 * VORMEL_MAX_FORWARDED_PAIRS are asked for); returns the number of pairs copied. */
VORMEL_API int GetAnalogDisplayLimits(unsigned char selector, unsigned short item, int* minimums,
                                      int* maximums, int maximumCount, int flag) VORMEL_NOEXCEPT;
/* The ends one device announced for its gauge: 1 with them, or 0 with both 0
 * where the device did not announce the gauge under that selector. A program
 * that drives one panel's gauge (SetHidCommand) scales its level by them as
 * SetAnalogDisplay does: min + (max - min) x perMille / 1000. */
VORMEL_API int GetAnalogDisplayLimitsForDevice(int device, unsigned char selector, unsigned short item,
                                               int* minimum, int* maximum, int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetMetadata(unsigned char subCode, unsigned char value, int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetAnalogControlClipping(unsigned char on, int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetElevatorTrim(int device, unsigned short value, int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetElevatorTrimTravelTime(unsigned short time, int flag) VORMEL_NOEXCEPT;
/* turns: hand turns times 100. */
VORMEL_API int SetElevatorTrimHandTurns(unsigned short turns, int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetElevatorTrimTakeoffRange(int lowerPerMille, int upperPerMille, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetElevatorTrimTravelTime(unsigned short* time, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetElevatorTrimHandTurns(unsigned short* turns, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetElevatorTrimTakeoffRange(int* lowerPerMille, int* upperPerMille, int flag) VORMEL_NOEXCEPT;
/* limits: room for VORMEL_TRIM_LIMITS_SIZE bytes. */
VORMEL_API int GetElevatorTrimLimits(unsigned char* limits, int flag) VORMEL_NOEXCEPT;

/* Capabilities, raw records, joystick, firmware and text mode. */

/* Sizes of the caller's buffers of these functions; none writes more. */
enum {
    VORMEL_INPUT_RECORD_SIZE = 20,      /* GetHidControl */
    VORMEL_HID_COMMAND_SIZE = 10,       /* SetHidCommand */
    VORMEL_JOYSTICK_RECORD_SIZE = 40,   /* GetJoystick */
    VORMEL_FW_VERSION_RECORD_SIZE = 20, /* GetFwVersion, GetSlaveFwVersion */
    VORMEL_FW_DATE_RECORD_SIZE = 9,     /* GetFwDate, GetSlaveFwDate */
    VORMEL_INPUT_TEXT_SIZE = 100,       /* each text of a forwarded GetInputData, terminator included */
    VORMEL_INPUT_LINE_SIZE = 238        /* each text of a local GetInputData, terminator included (the longest line) */
};

/* The joystick queries' failure: bad device, or not at this level. The same
 * value as VORMEL_NOT_POSTED. */
enum { VORMEL_NO_JOYSTICK_INFO = -700 };

/* 1 when some open device supports the output item, blank id or test id, else 0. */
VORMEL_API int IsIndicatorSupported(unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsAnnunciatorSupported(unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsIlluminatorSupported(unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsDigitalDisplaySupported(unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsActuatorSupported(unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsAnalogDisplaySupported(unsigned char selector, unsigned short item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsBlankingSupported(unsigned short blankId, int flag) VORMEL_NOEXCEPT;
VORMEL_API int IsTestingSupported(unsigned short testId, int flag) VORMEL_NOEXCEPT;

/* Raw records and commands of one device: 0, or VORMEL_FAILED when nothing
 * was queued, the command was not queued, or the device is bad or gone.
 * GetHidControl serves level 1, SetHidCommand levels 1 and 2 (a null
 * command fails), GetJoystick every level (VORMEL_FAILED elsewhere). */
VORMEL_API int GetHidControl(int device, unsigned char* record, int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetHidCommand(int device, const unsigned char* command, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetJoystick(int device, unsigned char* record, int flag) VORMEL_NOEXCEPT;
/* The device's joystick layout, or VORMEL_NO_JOYSTICK_INFO. */
VORMEL_API int GetJoystickAxisCount(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetJoystickAxisSize(int device, int flag) VORMEL_NOEXCEPT; /* bytes per axis value */
VORMEL_API int GetJoystickButtonCount(int device, int flag) VORMEL_NOEXCEPT;

/* The layout selection of this process's own item model (0-255): the one
 * the report decoded last carried, whichever device sent it; never forwarded. */
VORMEL_API int GetDeviceLayout(void) VORMEL_NOEXCEPT;
/* The layout selection the device's own full report carried (0-255), or
 * VORMEL_NOTHING_THERE when its reports carried none (or it did not report,
 * or the slot is empty). */
VORMEL_API int GetLayoutOfDevice(int device, int flag) VORMEL_NOEXCEPT;

/* Firmware records of a device and of its slave units (numbered from 1): 0
 * with the record copied, or VORMEL_NOTHING_THERE (record left alone) when
 * none has arrived. */
VORMEL_API int GetFwVersion(unsigned char* record, int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetFwDate(unsigned char* record, int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetSlaveCount(int device, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetSlaveFwVersion(unsigned char* record, int device, int slave, int flag) VORMEL_NOEXCEPT;
VORMEL_API int GetSlaveFwDate(unsigned char* record, int device, int slave, int flag) VORMEL_NOEXCEPT;

/* Text mode (level 2). GetInputData renders the device's oldest record: 0,
 * or VORMEL_FAILED when none was rendered (nothing queued, filtered out, bad
 * device, another level). Run in the process that owns the devices, it
 * writes each text whole, at most VORMEL_INPUT_LINE_SIZE bytes with the
 * terminator. Forwarded, each text is cut to fit VORMEL_INPUT_TEXT_SIZE
 * bytes, and the call always overwrites that many bytes of each buffer. */
VORMEL_API int GetInputData(int device, char* hexText, char* decodedText, int flag) VORMEL_NOEXCEPT;
/* 1 when the class filter lets the class through, else 0. */
VORMEL_API int IsClassOK(int itemClass, int flag) VORMEL_NOEXCEPT;
/* The filters: a reset lets everything through again; a set adds one member
 * (a member outside the filter's range changes nothing). 0. */
VORMEL_API int ResetClassFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetClassFilter(int itemClass, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetSelectorFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetSelectorFilter(int selector, int flag) VORMEL_NOEXCEPT; /* 20: every selector */
VORMEL_API int ResetAnalogControlFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetAnalogControlFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetDigitalControlFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetDigitalControlFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetEncoderFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetEncoderFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetAnnunciatorFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetAnnunciatorFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetIndicatorFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetIndicatorFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetIlluminatorFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetIlluminatorFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetActuatorFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetActuatorFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetCircuitBreakerFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetCircuitBreakerFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetDigitalDisplayFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetDigitalDisplayFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetAnalogDisplayFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetAnalogDisplayFilter(int item, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetCalibrationFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetCalibrationFilter(int kind, int flag) VORMEL_NOEXCEPT;
VORMEL_API int ResetMetadataFilter(int flag) VORMEL_NOEXCEPT;
VORMEL_API int SetMetadataFilter(int subCode, int flag) VORMEL_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* AXO_HIDLIB_VORMEL_H */
