; A tight loop of 3 x 65536 x 1000 instructions, then exit: the engine's
; speed, measured.
org 100h
  mov dx, 1000
outer:
  xor cx, cx
inner:
  add ax, cx
  dec cx
  jnz inner
  dec dx
  jnz outer
  mov ax, 4C00h
  int 21h
