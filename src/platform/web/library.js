// The browser back end's replacements for emscripten library calls.
mergeInto(LibraryManager.library, {
  // Files live in memory and reach IndexedDB once the game next waits (backend.js), a whole
  // save set in one transaction. The stock fsync syncs the store on its own and sleeps to do
  // it, which would break the page's calls into the game (layout sets) made while it waits.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
      return 0;
    } catch (e) {
      return {{{ cDefine('EBADF') }}};
    }
  },
});
