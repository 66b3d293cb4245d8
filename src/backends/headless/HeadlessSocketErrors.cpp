// The one table from the system's socket errors to the codes scripts see.
//
//   errno                                                     code
//   ECONNREFUSED ECONNRESET ECONNABORTED EPIPE ETIMEDOUT       102 connection lost
//   ENETUNREACH EHOSTUNREACH ENETDOWN ENETRESET EHOSTDOWN
//   ENOTCONN
//   EADDRINUSE                                                 105 address in use
//   EADDRNOTAVAIL EACCES EPERM EAFNOSUPPORT EPROTONOSUPPORT    100 cannot open
//   EISCONN EALREADY                                           106 wrong state
//   EMFILE ENFILE ENOBUFS ENOMEM                               108 out of memory
//   anything else                                              102
//
//   name resolution (getaddrinfo): EAI_MEMORY 108, EAI_SYSTEM by errno as
//   above, every other failure 103 (the address cannot be resolved).
//
// Code 104 is never produced.
#include <cerrno>
#include <netdb.h>

#include "backends/headless/HeadlessSocket.h"

namespace kl {

namespace {
struct ErrnoCode {
    int err;
    int code;
};
constexpr ErrnoCode kErrnoCodes[] = {
    {ECONNREFUSED, SocketError::ConnectionLost}, {ECONNRESET, SocketError::ConnectionLost},
    {ECONNABORTED, SocketError::ConnectionLost}, {EPIPE, SocketError::ConnectionLost},
    {ETIMEDOUT, SocketError::ConnectionLost},    {ENETUNREACH, SocketError::ConnectionLost},
    {EHOSTUNREACH, SocketError::ConnectionLost}, {ENETDOWN, SocketError::ConnectionLost},
    {ENETRESET, SocketError::ConnectionLost},    {EHOSTDOWN, SocketError::ConnectionLost},
    {ENOTCONN, SocketError::ConnectionLost},     {EADDRINUSE, SocketError::AddressInUse},
    {EADDRNOTAVAIL, SocketError::CannotOpen},    {EACCES, SocketError::CannotOpen},
    {EPERM, SocketError::CannotOpen},            {EAFNOSUPPORT, SocketError::CannotOpen},
    {EPROTONOSUPPORT, SocketError::CannotOpen},  {EISCONN, SocketError::WrongState},
    {EALREADY, SocketError::WrongState},         {EMFILE, SocketError::OutOfMemory},
    {ENFILE, SocketError::OutOfMemory},          {ENOBUFS, SocketError::OutOfMemory},
    {ENOMEM, SocketError::OutOfMemory},
};
}  // namespace

int SocketErrorFromErrno(int err) {
    for (const ErrnoCode& e : kErrnoCodes)
        if (e.err == err) return e.code;
    return SocketError::ConnectionLost;
}

int SocketErrorFromResolver(int gaiError, int err) {
    if (gaiError == EAI_MEMORY) return SocketError::OutOfMemory;
    if (gaiError == EAI_SYSTEM) return SocketErrorFromErrno(err);
    return SocketError::ResolveFailed;
}

}  // namespace kl
