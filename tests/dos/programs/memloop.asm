; A loop of calls, loads and stores, as real programs run: 200 rounds of
; 32767 x (CALL, MOV from memory, ADD to memory, RET, LOOP) and the outer
; loop's MOV, MOV, DEC, JNZ; then its exit. The engine's speed on code
; that is not all registers, measured.
org 100h
  mov dx, 200
outer:
  mov cx, 32767
  mov si, data
inner:
  call step
  loop inner
  dec dx
  jnz outer
  mov ax, 4C00h
  int 21h
step:
  mov ax, [si]
  add [si+2], ax
  ret
; Data on a page of its own, away from the code.
align 4096, db 0
data dw 1, 0
