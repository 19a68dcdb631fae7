; Waits a second by asking INT 1Ah for the tick until 18 more have gone,
; as programs time their pauses, then ends.
org 100h
  xor ah, ah
  int 1Ah
  mov bx, dx
.wait:
  xor ah, ah
  int 1Ah
  mov ax, dx
  sub ax, bx
  cmp ax, 18
  jb .wait
  mov ax, 4C00h
  int 21h
