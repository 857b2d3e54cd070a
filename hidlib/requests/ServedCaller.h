#pragma once
// The program whose forwarded request the calling thread serves, for the
// local runs that answer each program for itself (hot-plug news, the slots
// it knows, notices about its call). 0 while a thread serves the owner's own
// calls: every local call, and a forwarded one that the owner forced or
// that names no caller.

namespace axo {

int servedCaller();

// Names the caller of a request (MailboxRequest::caller) for the life of the
// object on this thread; the owner's own process counts as 0.
class ServingCaller {
public:
    explicit ServingCaller(int requestCaller);
    ~ServingCaller();
    ServingCaller(const ServingCaller&) = delete;
    ServingCaller& operator=(const ServingCaller&) = delete;

private:
    int previous_;
};

// The caller a request of this process carries.
int thisProcessCaller();
// For tests only: the caller this process's requests name from now on (a
// process id that came round); 0 goes back to its own.
void setProcessCallerForTests(int caller);

}  // namespace axo
