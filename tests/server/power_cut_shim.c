// Preloaded into a server under test, this stands for its disk losing power. Until the cut, every
// write to a regular file is done, and what it overwrote is kept until the file is flushed (fsync
// or fdatasync): that is what a power cut would take back. The first flush after the file named
// by BRINDLE_POWER_CUT_FILE appears is the cut: every file is put back as it was at its last
// flush, that flush fails, and so does every later one, while every later write is dropped and
// reported done. The process is then killed, as the power would have stopped it.
//
// The shared-memory index SQLite keeps beside its log ("-shm") is left alone: it is rebuilt from
// the log after a crash, and the process keeps using its mapping until it is killed.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef int (*fd_fn)(int);
typedef int (*truncate_fn)(int, off_t);

// Bytes of a file as they were before a write or truncation since its last flush.
struct undo {
    off_t offset;
    size_t length;
    char* old;
    struct undo* next; // the one made before
};

struct file {
    dev_t device;
    ino_t inode;
    char path[PATH_MAX];
    off_t flushedSize;
    struct undo* undo; // newest first
    struct file* next;
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static struct file* files;
static int cut;

static write_fn realWrite;
static pwrite_fn realPwrite;
static truncate_fn realFtruncate;
static fd_fn realFsync, realFdatasync;

// dlsym answers an object pointer; POSIX lets it be copied into a function pointer.
static void findOne(void* target, const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    memcpy(target, &found, sizeof found);
}

static void findReal(void) {
    if (realPwrite) return;
    findOne(&realWrite, "write");
    findOne(&realFtruncate, "ftruncate");
    findOne(&realFsync, "fsync");
    findOne(&realFdatasync, "fdatasync");
    findOne(&realPwrite, "pwrite");
}

static int endsWith(const char* text, const char* end) {
    size_t a = strlen(text), b = strlen(end);
    return a >= b && strcmp(text + a - b, end) == 0;
}

// The file behind `fd` when it is one the power cut is about, else NULL. Called under `lock`.
static struct file* tracked(int fd, struct stat* status) {
    if (fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) return NULL;
    for (struct file* f = files; f; f = f->next)
        if (f->device == status->st_dev && f->inode == status->st_ino) return f->path[0] ? f : NULL;
    struct file* f = calloc(1, sizeof *f);
    if (!f) abort();
    f->device = status->st_dev;
    f->inode = status->st_ino;
    f->flushedSize = status->st_size; // what was there before this process counts as flushed
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, f->path, sizeof f->path - 1);
    if (length <= 0 || endsWith(f->path, "-shm")) f->path[0] = 0; // kept out of the model
    f->next = files;
    files = f;
    return f->path[0] ? f : NULL;
}

// Keeps what [offset, offset + length) of the file holds now.
static void remember(struct file* f, int fd, off_t offset, size_t length, off_t size) {
    if (offset >= size) length = 0;
    if (length > (size_t)(size - offset)) length = (size_t)(size - offset);
    struct undo* u = calloc(1, sizeof *u);
    if (!u || !(u->old = malloc(length ? length : 1))) abort();
    u->offset = offset;
    u->length = length;
    if (length && pread(fd, u->old, length, offset) != (ssize_t)length) abort();
    u->next = f->undo;
    f->undo = u;
}

static void forget(struct file* f) {
    while (f->undo) {
        struct undo* u = f->undo;
        f->undo = u->next;
        free(u->old);
        free(u);
    }
}

// Puts every file back as it was at its last flush.
static void powerCut(void) {
    for (struct file* f = files; f; f = f->next) {
        if (!f->path[0]) continue;
        int fd = open(f->path, O_WRONLY | O_CLOEXEC);
        if (fd < 0) continue;
        for (struct undo* u = f->undo; u; u = u->next)
            if (u->length) realPwrite(fd, u->old, u->length, u->offset);
        realFtruncate(fd, f->flushedSize);
        forget(f);
        close(fd);
    }
    cut = 1;
}

// Answers -1 when the write is to be dropped as done, 0 when it is to go ahead.
static int beforeWrite(int fd, off_t offset, size_t length) {
    struct stat status;
    int drop = 0;
    pthread_mutex_lock(&lock);
    struct file* f = tracked(fd, &status);
    if (f && cut)
        drop = -1;
    else if (f)
        remember(f, fd, offset < 0 ? lseek(fd, 0, SEEK_CUR) : offset, length, status.st_size);
    pthread_mutex_unlock(&lock);
    return drop;
}

static int flush(int fd, fd_fn real) {
    findReal();
    pthread_mutex_lock(&lock);
    const char* cutFile = getenv("BRINDLE_POWER_CUT_FILE");
    if (!cut && cutFile && access(cutFile, F_OK) == 0) powerCut();
    if (cut) {
        pthread_mutex_unlock(&lock);
        errno = EIO;
        return -1;
    }
    int result = real(fd);
    struct stat status;
    struct file* f = result == 0 ? tracked(fd, &status) : NULL;
    if (f) {
        forget(f);
        f->flushedSize = status.st_size;
    }
    pthread_mutex_unlock(&lock);
    return result;
}

ssize_t write(int fd, const void* data, size_t length) {
    findReal();
    if (fd > STDERR_FILENO && beforeWrite(fd, -1, length) < 0) return (ssize_t)length;
    return realWrite(fd, data, length);
}

ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
    findReal();
    if (beforeWrite(fd, offset, length) < 0) return (ssize_t)length;
    return realPwrite(fd, data, length, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t length, off_t offset) {
    return pwrite(fd, data, length, offset);
}

int ftruncate(int fd, off_t size) {
    findReal();
    struct stat status;
    pthread_mutex_lock(&lock);
    struct file* f = tracked(fd, &status);
    int drop = f && cut;
    if (f && !cut && size < status.st_size)
        remember(f, fd, size, (size_t)(status.st_size - size), status.st_size);
    pthread_mutex_unlock(&lock);
    return drop ? 0 : realFtruncate(fd, size);
}

int ftruncate64(int fd, off_t size) {
    return ftruncate(fd, size);
}

int fsync(int fd) {
    return flush(fd, realFsync);
}

int fdatasync(int fd) {
    return flush(fd, realFdatasync);
}
