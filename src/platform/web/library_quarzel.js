// The page's side of the browser backend (platform/web/web_backend.cpp and web_storage.cpp): the canvas,
// the full screen, the mouse over the picture, Web Audio, the copies of the user folder into IndexedDB and
// the screenshot downloads. Linked into quarzel.js with --js-library; the page itself is index.html.

mergeInto(LibraryManager.library, {
  $quarzelPage__deps: ['$FS'],
  $quarzelPage: {
    canvas: null,
    context: null,
    image: null,
    audio: null,
    audioWanted: false,
    copying: false,
    copyAgain: false,
    room: -1,
    element: function(id) {
      return document.getElementById(id);
    },
    // The picture at the largest whole scale of device pixels that fits the screen area, centred on
    // black; smaller than 640 x 480 it shrinks to fit. Pixels stay crisp (image-rendering: pixelated).
    layout: function() {
      var screen = quarzelPage.element('screen');
      var canvas = quarzelPage.canvas;
      if (!screen || !canvas) return;
      var ratio = window.devicePixelRatio || 1;
      var width = screen.clientWidth * ratio;
      var height = screen.clientHeight * ratio;
      var scale = Math.floor(Math.min(width / 640, height / 480));
      if (scale < 1) scale = Math.min(width / 640, height / 480);
      if (!(scale > 0)) scale = 1;
      canvas.style.width = (640 * scale / ratio) + 'px';
      canvas.style.height = (480 * scale / ratio) + 'px';
    },
    // A point of the page as a pixel of the picture; outside 0..639 and 0..479 over the black bars.
    toPicture: function(e) {
      var r = quarzelPage.canvas.getBoundingClientRect();
      return [
        Math.floor((e.clientX - r.left) * 640 / (r.width || 640)),
        Math.floor((e.clientY - r.top) * 480 / (r.height || 480))
      ];
    },
    resumeAudio: function() {
      var audio = quarzelPage.audio;
      quarzelPage.audioWanted = true;
      if (audio && audio.state !== 'running' && !document.hidden) audio.resume();
    },
    copy: function() {
      if (quarzelPage.copying) {
        quarzelPage.copyAgain = true;
        return;
      }
      quarzelPage.copying = true;
      FS.syncfs(false, function(error) {
        quarzelPage.copying = false;
        var notice = quarzelPage.element('storage');
        if (error) console.error('Quarzel: the browser did not keep the saved games:', error);
        if (notice) notice.hidden = !error;
        _quarzel_web_storage_copied(error ? 0 : 1);
        quarzelPage.estimate();
        if (quarzelPage.copyAgain) {
          quarzelPage.copyAgain = false;
          quarzelPage.copy();
        }
      });
    },
    // How much more the browser lets the page keep, looked up after every copy (the answer comes later).
    estimate: function() {
      if (!navigator.storage || !navigator.storage.estimate) return;
      navigator.storage.estimate().then(function(e) {
        quarzelPage.room = (e.quota >= 0 && e.usage >= 0) ? Math.max(0, e.quota - e.usage) : -1;
      }, function() {
        quarzelPage.room = -1;
      });
    }
  },

  quarzel_web_install_page__deps: ['$quarzelPage', 'quarzel_web_toggle_fullscreen'],
  quarzel_web_install_page: function() {
    var canvas = quarzelPage.canvas = Module['canvas'] || quarzelPage.element('canvas');
    var screen = quarzelPage.element('screen') || canvas;
    quarzelPage.context = canvas.getContext('2d', {alpha: false});
    quarzelPage.layout();
    window.addEventListener('resize', quarzelPage.layout);
    document.addEventListener('fullscreenchange', quarzelPage.layout);
    // Over the picture and the bars around it; the wheel and the right button are the game's there.
    screen.addEventListener('mousemove', function(e) {
      var p = quarzelPage.toPicture(e);
      _quarzel_web_mouse(0, p[0], p[1], 0);
    });
    screen.addEventListener('mousedown', function(e) {
      var p = quarzelPage.toPicture(e);
      canvas.focus();
      e.preventDefault();
      _quarzel_web_mouse(1, p[0], p[1], e.button === 0 ? 1 : e.button === 2 ? 2 : 0);
    });
    window.addEventListener('mouseup', function(e) {
      var p = quarzelPage.toPicture(e);
      _quarzel_web_mouse(2, p[0], p[1], e.button === 0 ? 1 : e.button === 2 ? 2 : 0);
    });
    screen.addEventListener('wheel', function(e) {
      e.preventDefault();
      if (e.deltaY) _quarzel_web_mouse(3, e.deltaY < 0 ? 1 : -1, 0, 0);
    }, {passive: false});
    screen.addEventListener('contextmenu', function(e) {
      e.preventDefault();
    });
    // Browsers let sound start only after the player did something on the page.
    ['keydown', 'mousedown', 'pointerdown', 'touchstart'].forEach(function(type) {
      window.addEventListener(type, quarzelPage.resumeAudio, true);
    });
    document.addEventListener('visibilitychange', function() {
      var audio = quarzelPage.audio;
      if (!audio) return;
      if (document.hidden) {
        audio.suspend();
      } else if (quarzelPage.audioWanted) {
        audio.resume();
      }
    });
    var button = quarzelPage.element('fullscreen');
    if (button) button.addEventListener('click', function() {
      _quarzel_web_toggle_fullscreen();
      canvas.focus();
    });
    var loading = quarzelPage.element('loading');
    if (loading) loading.hidden = true;
    canvas.focus();
    quarzelPage.estimate();
  },

  quarzel_web_present__deps: ['$quarzelPage'],
  quarzel_web_present: function(rgba) {
    var page = quarzelPage;
    if (!page.context) return;
    // The memory may have grown since the last picture: the view is made anew each time.
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
    page.context.putImageData(page.image, 0, 0);
  },

  quarzel_web_show_cursor__deps: ['$quarzelPage'],
  quarzel_web_show_cursor: function(show) {
    if (quarzelPage.canvas) quarzelPage.canvas.style.cursor = show ? 'auto' : 'none';
  },

  quarzel_web_message__deps: ['$quarzelPage'],
  quarzel_web_message: function(text, caption) {
    var message = UTF8ToString(text);
    console.error(UTF8ToString(caption) + ': ' + message);
    var box = quarzelPage.element('message');
    if (!box) return;
    box.textContent = message;
    box.hidden = false;
  },

  quarzel_web_toggle_fullscreen__deps: ['$quarzelPage'],
  quarzel_web_toggle_fullscreen: function() {
    var screen = quarzelPage.element('screen');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (screen && screen.requestFullscreen) {
      screen.requestFullscreen().catch(function(e) {
        console.warn('Quarzel: no full screen:', e);
      });
    }
  },

  quarzel_web_paused__deps: ['$quarzelPage'],
  quarzel_web_paused: function(paused) {
    var notice = quarzelPage.element('paused');
    if (notice) notice.hidden = !paused;
  },

  quarzel_web_audio_open__deps: ['$quarzelPage'],
  quarzel_web_audio_open: function(frames) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var audio;
    try {
      audio = new Context();
    } catch (e) {
      console.warn('Quarzel: no sound:', e);
      return 0;
    }
    // The mixer runs on the page's thread, where the game's buffers are: Web Audio asks it for the
    // next frames whenever it needs them.
    var node = audio.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(e) {
      var out = e.outputBuffer;
      var n = out.length;
      var left = out.getChannelData(0);
      var right = out.getChannelData(1);
      var at = _quarzel_web_mix(n) >> 1;
      if (!at) {
        left.fill(0);
        right.fill(0);
        return;
      }
      for (var i = 0; i < n; ++i) {
        left[i] = HEAP16[at + 2 * i] / 32768;
        right[i] = HEAP16[at + 2 * i + 1] / 32768;
      }
    };
    node.connect(audio.destination);
    quarzelPage.audio = audio;
    quarzelPage.audioNode = node;
    return audio.sampleRate | 0;
  },

  quarzel_web_audio_close__deps: ['$quarzelPage'],
  quarzel_web_audio_close: function() {
    var audio = quarzelPage.audio;
    quarzelPage.audio = null;
    if (!audio) return;
    quarzelPage.audioNode.onaudioprocess = null;
    audio.close();
  },

  quarzel_web_parameter__deps: ['malloc'],
  quarzel_web_parameter: function(name) {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  },

  // The title is on screen: window.quarzel.ready resolves with the milliseconds since the page was asked
  // for.
  quarzel_web_ready: function() {
    if (Module['quarzelReady']) Module['quarzelReady'](performance.now());
  },

  quarzel_web_status__deps: ['$quarzelPage'],
  quarzel_web_status: function(text) {
    var line = UTF8ToString(text);
    var status = quarzelPage.element('status');
    if (status) status.textContent = line;
    var loading = quarzelPage.element('loading');
    if (loading) loading.hidden = true;
  },

  quarzel_web_ended__deps: ['$quarzelPage'],
  quarzel_web_ended: function(code) {
    var notice = quarzelPage.element('ended');
    if (notice) notice.hidden = false;
    if (quarzelPage.audio) quarzelPage.audio.suspend();
  },

  quarzel_web_storage_usable: function() {
    return Module['quarzelStorage'] === 'ok' ? 1 : 0;
  },

  quarzel_web_storage_room__deps: ['$quarzelPage'],
  quarzel_web_storage_room: function() {
    return quarzelPage.room;
  },

  quarzel_web_storage_copy__deps: ['$quarzelPage', '$FS'],
  quarzel_web_storage_copy: function() {
    quarzelPage.copy();
  },

  // The screenshot just written, as a download of the browser.
  quarzel_web_offer_download__deps: ['$FS'],
  quarzel_web_offer_download: function(path) {
    var name = UTF8ToString(path);
    var bytes;
    try {
      bytes = FS.readFile(name);
    } catch (e) {
      return;
    }
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = name.substring(name.lastIndexOf('/') + 1);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() {
      URL.revokeObjectURL(url);
    }, 10000);
  }
});
