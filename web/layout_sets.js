// The page's layout sets: the layout list, a chosen layout downloaded as NAME.zls or copied
// as a link that carries it in the fragment of the page's own address, and a set loaded from
// a file or from such a link, always asking before a layout is replaced. Nothing of a link
// is ever sent: browsers keep the fragment to themselves.
window.ZimbrookLayoutSets = function (page) {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const linkPrefix = '#layout=';

  // The game's calls on its play directory; a set goes in and out as bytes.
  function packLayout(name) {
    const nameBytes = lengthBytesUTF8(name) + 1;
    const namePtr = _malloc(nameBytes);
    stringToUTF8(name, namePtr, nameBytes);
    const lengthPtr = _malloc(4);
    const set = Module._zimbrookPackLayout(namePtr, lengthPtr);
    const length = HEAP32[lengthPtr >> 2];
    const packed = length < 0 ? { error: UTF8ToString(set) } : { bytes: HEAPU8.slice(set, set + length) };
    _free(set); _free(lengthPtr); _free(namePtr);
    return packed;
  }
  function withSet(bytes, call) {
    const ptr = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, ptr);
    try { return UTF8ToString(call(ptr, bytes.length)); } finally { _free(ptr); }
  }
  const maxSetBytes = () => Module._zimbrookMaxLayoutSetBytes();

  function listLayouts() {
    const select = $('layouts');
    const chosen = select.value;
    const names = UTF8ToString(Module._zimbrookLayouts()).split('\n').filter(Boolean);
    select.replaceChildren(...names.map((n) => new Option(n, n)));
    if (names.includes(chosen)) select.value = chosen;
  }
  $('layouts').addEventListener('focus', listLayouts);
  $('layouts').addEventListener('pointerdown', listLayouts);
  // Chosen, the next keys are the game's again.
  $('layouts').addEventListener('change', page.focus);

  // The chosen layout packed, or nothing with the reason shown.
  function chosenSet(purpose) {
    listLayouts();
    const name = $('layouts').value;
    if (!name) { page.message(`No saved layout to ${purpose}.`); return null; }
    const packed = packLayout(name);
    if (packed.error) { page.message(packed.error); return null; }
    return { name, bytes: packed.bytes };
  }

  // Checks a set whole, asks what there is to ask, then writes its four files. from names
  // where it came from in the questions; a link asks before it adds anything at all.
  function loadSet(bytes, from, viaLink) {
    const check = withSet(bytes, Module._zimbrookCheckLayout);
    const found = check.match(/^(NEW|REPLACES) (.*)$/);
    if (!found) return viaLink ? `This link's layout was refused: ${check} Nothing was added.` : check;
    const name = found[2];
    if (viaLink && !window.confirm(`Add the layout ${name} from this link to your layouts?`)) {
      return `Nothing was added: ${name} is not among your layouts.`;
    }
    // A layout the player already has is replaced only when they say so.
    if (found[1] === 'REPLACES' &&
        !window.confirm(viaLink ? `You already have a layout ${name}. Replace it with the one in this link?`
                                : `Replace your layout ${name} with the one in ${from}?`)) {
      return `${name} kept: nothing was ${viaLink ? 'added' : 'loaded'}.`;
    }
    const answer = withSet(bytes, Module._zimbrookUnpackLayout);
    if (!answer.startsWith('OK ')) return answer;
    listLayouts();
    $('layouts').value = answer.slice(3);
    return `${answer.slice(3)} ${viaLink ? 'added from the link' : 'loaded'}: choose it in the editor or in play.`;
  }

  $('download').addEventListener('click', () => {
    const set = chosenSet('download');
    if (set) {
      const blob = new Blob([set.bytes], { type: 'application/octet-stream' });
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = set.name + '.zls';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      page.message(`${set.name} downloaded.`);
    }
    page.focus();
  });

  $('load').addEventListener('click', () => $('load-file').click());
  $('load-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    // Larger than any set: refused unread.
    if (file.size > maxSetBytes()) page.message(`${file.name} is larger than a layout set can be: nothing was loaded.`);
    else page.message(loadSet(new Uint8Array(await file.arrayBuffer()), file.name, false));
    page.focus();
  });

  // base64url (RFC 4648 section 5) without padding, as a fragment carries it.
  function toBase64url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }
  async function compress(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  // At most limit bytes come out, however much the data would make: null beyond that.
  async function decompress(bytes, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) { reader.cancel().catch(() => {}); return null; }
      chunks.push(value);
    }
    const out = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) { out.set(chunk, at); at += chunk.length; }
    return out;
  }
  const linkable = () => typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';
  // A set's worst case under deflate is a few bytes a block more than the set itself.
  const maxLinkData = () => Math.ceil((maxSetBytes() + 1024) * 4 / 3);

  $('copy-link').addEventListener('click', async () => {
    const set = chosenSet('link to');
    if (!set) { page.focus(); return; }
    if (!linkable()) { page.message('This browser cannot make layout links.'); page.focus(); return; }
    const url = location.href.split('#')[0] + linkPrefix + toBase64url(await compress(set.bytes));
    try {
      await navigator.clipboard.writeText(url);
      page.message(`Link to ${set.name} copied (${url.length} characters): whoever opens it is asked to add the layout.`);
    } catch (e) {
      // No clipboard for this page (an address that is not secure, or refused): shown to copy.
      window.prompt(`Copy this link to ${set.name}:`, url);
      page.message(`Link to ${set.name} shown (${url.length} characters).`);
    }
    page.focus();
  });

  // The fragment's set, or the reason it is refused.
  async function linkedSet(data) {
    if (!linkable()) return { error: 'This browser cannot open layout links: nothing was added.' };
    if (data.length > maxLinkData()) return { error: 'This link is longer than any layout link: nothing was added.' };
    const packed = fromBase64url(data);
    if (!packed) return { error: 'This link is damaged (it is not base64url): nothing was added.' };
    let bytes;
    try {
      bytes = await decompress(packed, maxSetBytes());
    } catch (e) {
      return { error: 'This link is damaged (its layout does not unpack): nothing was added.' };
    }
    if (!bytes) return { error: 'This link holds more than a layout set can: nothing was added.' };
    return { bytes };
  }

  // A link opened, or followed into the page already open: taken once, then dropped from the
  // address so that a reload does not ask again. It waits for the main menu, where sets load.
  let opening = false;
  let waiting = null;
  let waits = 0;
  async function openLink() {
    if (opening || waiting !== null || !location.hash.startsWith(linkPrefix)) return;
    if (UTF8ToString(Module._zimbrookLoadRefusal())) {
      // Said only when the wait is more than the moment before the menu first shows.
      if (++waits === 4) page.message("This link's layout is offered at the main menu: leave this screen first.");
      waiting = setTimeout(() => { waiting = null; openLink(); }, 250);
      return;
    }
    waits = 0;
    opening = true;
    const data = location.hash.slice(linkPrefix.length);
    history.replaceState(null, '', location.href.split('#')[0]);
    try {
      const set = await linkedSet(data);
      page.message(set.error || loadSet(set.bytes, 'this link', true));
    } finally {
      opening = false;
    }
    page.focus();
  }

  return {
    // The game runs: the list can be read, and a link in the address, or followed later,
    // offers its layout.
    start: () => {
      setTimeout(listLayouts, 0);
      window.addEventListener('hashchange', openLink);
      openLink();
    },
  };
};
