#pragma once
// The index of a write-ahead log with every block of its mapping on the disk.
//
// SQLite keeps the index of a database's write-ahead log in a file beside it
// ("-shm"), mapped into memory, and grows that file by writing the last byte
// of each 4 KB page. On a file system of smaller blocks (1 KB: what mke2fs
// makes for a volume below 512 MB) that allocates one block of each page; the
// others are allocated only when the mapping first writes into them, and on
// a full disk that write ends the process with SIGBUS. The files SQLite opens
// go through a layer over the system's own (IndiceWal::Installa, the default
// for every opening), which has the system give every page of a region of
// the index its blocks as the region is mapped, as a write would but without
// writing (and without a descriptor of its own, whose closing would drop
// SQLite's locks on the file): a disk that has no room for them fails the
// statement with SQLite's own error of an index that cannot grow (a disk I/O
// error whose system error is the disk's, ENOSPC), as a page-sized block
// does, and the process goes on. The layer keeps the system's error of each
// mapping that fails, its own or the system's layer's (a map that memory
// cannot hold, ENOMEM), before SQLite's later calls can change errno.

namespace IndiceWal {

// Makes the layer SQLite's default for every file opened after it (once; any
// thread). The databases layer calls it before its first opening.
void Installa();

// The system's error of the last mapping of an index made on this thread
// through the layer, where it failed (ENOSPC, EIO, ENOMEM ...); 0 where it
// succeeded, or failed without one, and before any.
int ErroreDellaMappa();

}  // namespace IndiceWal
